// The colours a form paints with. A colour is red + green * 256 + blue * 65536, each 0 to 255.
#pragma once

namespace gui {

// Contrast ratio of two colours by their relative luminance: 1 (the same) to 21 (black on
// white).
double ContrastRatio(int first, int second);

// The colour for text on background: preferred when it is readable there (a contrast ratio of
// at least 4.5), otherwise black or white, whichever stands out more.
int ReadableTextColour(int preferred, int background);

}  // namespace gui
