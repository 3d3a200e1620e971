#pragma once

// The forms name "Arial Unicode MS", "阿里巴巴普惠体" and "Arial". Where a family
// is missing, the closest common families stand in for it, so texts keep about
// the widths the forms were laid out for.
void installFontSubstitutes();
