// Soft proofing: how colours come out on a device described by an ICC profile, as a
// colour cube the "CIColorCube" filter applies. Profiles are read with lcms2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CIProfileInfo {
    std::string path;
    std::string name;             // the profile's description, else its file name
    std::uint32_t profileClass = 0; // 'mntr', 'prtr', 'scnr', ...
    std::uint32_t colorSpace = 0;   // 'RGB ', 'CMYK', 'GRAY', ...
};

// The folders ICC profiles are kept in: the system's and the user's.
std::vector<std::string> CIDefaultProfileFolders();
// Every profile lcms2 can read in the folders (and their sub-folders), sorted by name. A
// file that is not a profile is passed over.
std::vector<CIProfileInfo> CIListProfiles(const std::vector<std::string>& folders);
// The soft-proof cube of `grid`³ points (2 … 64), straight RGBA floats with red fastest:
// each sRGB colour taken to the device perceptually and shown back in sRGB relative
// colorimetrically. Empty when the file is not a usable profile.
std::vector<double> CISoftProofCube(const std::string& profilePath, int grid);
