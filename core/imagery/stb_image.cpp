// The one translation unit that compiles stb_image; only the PNG and JPEG decoders. Nothing but
// kz::decodeImage calls it: the library trusts what a file states, and decodeImage checks that
// first. It is built with -fwrapv (see CMakeLists.txt) because corrupt coefficients overflow its
// integer arithmetic, which must wrap rather than be undefined.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
