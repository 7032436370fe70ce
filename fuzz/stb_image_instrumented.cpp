// stb_image's decoders compiled into the picture target, so that the fuzzer sees their branches and
// the sanitizers check their memory (the shared library the game links carries neither).
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
