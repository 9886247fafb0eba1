// The FFmpeg libraries the movie writer is built on, with C linkage.
#pragma once

#include "platform/media/CLinkageBegin_p.h"
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
#include "platform/media/CLinkageEnd_p.h"
