// Opens C linkage for the C headers that follow (FFmpeg's declare none of their own);
// CLinkageEnd_p.h closes it. A header of its own keeps every include at the top of the
// file that uses it.
extern "C" {
