#include "visualizer/ZQVisualizer.h"

ZQVisualizer* ZQVisualizer::sharedZQVisualizer()
{
    static ZQVisualizer visualizer;
    return &visualizer;
}
