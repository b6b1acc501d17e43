// Prints a scale-1 picture of preview --text as the text drawer's tests print a frame: one line
// of hexadecimal digits per row, the leftmost pixel in the high bit of each byte, 1 for ink
// (grey level 0) and 0 for anything lighter, paper or a hatched blank cell.
// Usage: png_frame PICTURE.png
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_frame PICTURE.png\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 1);
    if (pixels == nullptr) {
        std::fprintf(stderr, "png_frame: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    for (int y = 0; y < height; ++y) {
        for (int x0 = 0; x0 < width; x0 += 8) {
            unsigned byte = 0;
            for (int x = x0; x < x0 + 8 && x < width; ++x) {
                if (pixels[y * width + x] == 0) byte |= 0x80u >> (x - x0);
            }
            std::printf("%02x", byte);
        }
        std::printf("\n");
    }
    stbi_image_free(pixels);
    return std::ferror(stdout) != 0 ? 1 : 0;
}
