// The one translation unit that compiles stb_image; only the PNG and JPEG decoders. Nothing but
// kz::decodeImage calls it: the library trusts what a file states, and decodeImage checks that
// first. It is built with -fwrapv (see CMakeLists.txt) because corrupt coefficients overflow its
// integer arithmetic, which must wrap rather than be undefined.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "core/imagery/raster/stb_jpeg_samples.h"

// The library's own JPEG loader converts as the stream's markers suggest (four components become
// CMYK or lose the fourth); this one keeps the components as stored. The decoding and the
// upsampling of subsampled components are the library's, as in its load_jpeg_image.
unsigned char* kz::stbJpegSamples(const unsigned char* bytes, int size, int* width, int* height, int* components,
                                  bool fromYCbCr) {
    stbi__context s;
    stbi__start_mem(&s, bytes, size);
    stbi__jpeg* z = static_cast<stbi__jpeg*>(stbi__malloc(sizeof(stbi__jpeg)));
    if (!z) return stbi__errpuc("outofmem", "Out of memory");
    z->s = &s;
    stbi__setup_jpeg(z);
    s.img_n = 0; // makes stbi__cleanup_jpeg safe
    stbi_uc* output = nullptr;
    stbi_uc* rgba = nullptr;
    if (stbi__decode_jpeg_image(z) && s.img_n >= 1 && s.img_n <= 4) {
        const int n = s.img_n;
        stbi__resample res[4];
        bool ready = true;
        for (int k = 0; k < n && ready; ++k) {
            stbi__resample* r = &res[k];
            z->img_comp[k].linebuf = static_cast<stbi_uc*>(stbi__malloc(s.img_x + 3));
            if (!z->img_comp[k].linebuf) {
                ready = false;
                break;
            }
            r->hs = z->img_h_max / z->img_comp[k].h;
            r->vs = z->img_v_max / z->img_comp[k].v;
            r->ystep = r->vs >> 1;
            r->w_lores = (s.img_x + r->hs - 1) / r->hs;
            r->ypos = 0;
            r->line0 = r->line1 = z->img_comp[k].data;
            if (r->hs == 1 && r->vs == 1) r->resample = resample_row_1;
            else if (r->hs == 1 && r->vs == 2) r->resample = stbi__resample_row_v_2;
            else if (r->hs == 2 && r->vs == 1) r->resample = stbi__resample_row_h_2;
            else if (r->hs == 2 && r->vs == 2) r->resample = z->resample_row_hv_2_kernel;
            else r->resample = stbi__resample_row_generic;
        }
        if (ready) output = static_cast<stbi_uc*>(stbi__malloc_mad3(n, s.img_x, s.img_y, 0));
        // The conversion writes four bytes a pixel; one row of them at a time.
        const bool convert = fromYCbCr && n == 3;
        if (output && convert) rgba = static_cast<stbi_uc*>(stbi__malloc_mad2(4, s.img_x, 0));
        if (output && (!convert || rgba)) {
            stbi_uc* coutput[4] = {nullptr, nullptr, nullptr, nullptr};
            for (stbi__uint32 j = 0; j < s.img_y; ++j) {
                stbi_uc* out = output + size_t(n) * s.img_x * j;
                for (int k = 0; k < n; ++k) {
                    stbi__resample* r = &res[k];
                    const int bottom = r->ystep >= (r->vs >> 1);
                    coutput[k] = r->resample(z->img_comp[k].linebuf, bottom ? r->line1 : r->line0,
                                             bottom ? r->line0 : r->line1, r->w_lores, r->hs);
                    if (++r->ystep >= r->vs) {
                        r->ystep = 0;
                        r->line0 = r->line1;
                        if (++r->ypos < z->img_comp[k].y) r->line1 += z->img_comp[k].w2;
                    }
                }
                if (convert) {
                    z->YCbCr_to_RGB_kernel(rgba, coutput[0], coutput[1], coutput[2], s.img_x, 4);
                    for (stbi__uint32 i = 0; i < s.img_x; ++i)
                        for (int k = 0; k < 3; ++k) out[3 * i + k] = rgba[4 * i + k];
                } else {
                    for (stbi__uint32 i = 0; i < s.img_x; ++i)
                        for (int k = 0; k < n; ++k) out[n * i + k] = coutput[k][i];
                }
            }
            *width = int(s.img_x);
            *height = int(s.img_y);
            *components = n;
        } else {
            STBI_FREE(output);
            output = stbi__errpuc("outofmem", "Out of memory");
        }
    }
    STBI_FREE(rgba);
    stbi__cleanup_jpeg(z);
    STBI_FREE(z);
    return output;
}
