// The running program's version ("CFBundleVersion") and identifier, as the About box, the
// update check and the version list address name them.
#pragma once

const char* GetBundleVersion();
const char* GetBundleIdentifier();
