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

// The library's PNG loader inflates the image data itself and takes it on trust (its Adler-32 is
// never checked); this one is handed the filtered rows decodeImage inflated and checked, and does
// what the library does after its inflate, as in its parse_png_file and do_png: the rows
// unfiltered (and de-interlaced), the transparency and palette applied, the samples converted to
// four channels of 8 bits. The data is inflated once.
unsigned char* kz::stbPngFromRows(const unsigned char* bytes, int size, unsigned char* rows, unsigned int rowBytes,
                                  int* width, int* height) {
    const int req_comp = 4;
    stbi__context s;
    stbi__start_mem(&s, bytes, size);
    stbi__png p;
    stbi__png* z = &p;
    z->s = &s;
    z->expanded = nullptr;
    z->idata = nullptr;
    z->out = nullptr;
    stbi_uc palette[1024], pal_img_n = 0, has_trans = 0, tc[3] = {0};
    stbi__uint16 tc16[3] = {0, 0, 0};
    stbi__uint32 pal_len = 0;
    int first = 1, interlace = 0, color = 0;
    bool seenData = false, ended = false;
    if (!stbi__check_png_header(&s)) return nullptr;
    while (!ended) {
        const stbi__pngchunk c = stbi__get_chunk_header(&s);
        switch (c.type) {
        case STBI__PNG_TYPE('I', 'H', 'D', 'R'): {
            if (!first) return stbi__errpuc("multiple IHDR", "Corrupt PNG");
            first = 0;
            if (c.length != 13) return stbi__errpuc("bad IHDR len", "Corrupt PNG");
            s.img_x = stbi__get32be(&s);
            s.img_y = stbi__get32be(&s);
            if (s.img_y > STBI_MAX_DIMENSIONS || s.img_x > STBI_MAX_DIMENSIONS)
                return stbi__errpuc("too large", "Very large image (corrupt?)");
            z->depth = stbi__get8(&s);
            if (z->depth != 1 && z->depth != 2 && z->depth != 4 && z->depth != 8 && z->depth != 16)
                return stbi__errpuc("1/2/4/8/16-bit only", "PNG not supported: 1/2/4/8/16-bit only");
            color = stbi__get8(&s);
            if (color > 6 || (color == 3 && z->depth == 16)) return stbi__errpuc("bad ctype", "Corrupt PNG");
            if (color == 3) pal_img_n = 3;
            else if (color & 1) return stbi__errpuc("bad ctype", "Corrupt PNG");
            if (stbi__get8(&s)) return stbi__errpuc("bad comp method", "Corrupt PNG");
            if (stbi__get8(&s)) return stbi__errpuc("bad filter method", "Corrupt PNG");
            interlace = stbi__get8(&s);
            if (interlace > 1) return stbi__errpuc("bad interlace method", "Corrupt PNG");
            if (!s.img_x || !s.img_y) return stbi__errpuc("0-pixel image", "Corrupt PNG");
            if (!pal_img_n) {
                s.img_n = (color & 2 ? 3 : 1) + (color & 4 ? 1 : 0);
                if ((1 << 30) / s.img_x / s.img_n < s.img_y) return stbi__errpuc("too large", "Image too large to decode");
            } else {
                s.img_n = 1;
                if ((1 << 30) / s.img_x / 4 < s.img_y) return stbi__errpuc("too large", "Corrupt PNG");
            }
            break;
        }
        case STBI__PNG_TYPE('P', 'L', 'T', 'E'): {
            if (first) return stbi__errpuc("first not IHDR", "Corrupt PNG");
            if (c.length > 256 * 3 || c.length % 3 != 0) return stbi__errpuc("invalid PLTE", "Corrupt PNG");
            pal_len = c.length / 3;
            for (stbi__uint32 i = 0; i < pal_len; ++i) {
                palette[i * 4 + 0] = stbi__get8(&s);
                palette[i * 4 + 1] = stbi__get8(&s);
                palette[i * 4 + 2] = stbi__get8(&s);
                palette[i * 4 + 3] = 255;
            }
            break;
        }
        case STBI__PNG_TYPE('t', 'R', 'N', 'S'): {
            if (first) return stbi__errpuc("first not IHDR", "Corrupt PNG");
            if (seenData) return stbi__errpuc("tRNS after IDAT", "Corrupt PNG");
            if (pal_img_n) {
                if (pal_len == 0) return stbi__errpuc("tRNS before PLTE", "Corrupt PNG");
                if (c.length > pal_len) return stbi__errpuc("bad tRNS len", "Corrupt PNG");
                pal_img_n = 4;
                for (stbi__uint32 i = 0; i < c.length; ++i) palette[i * 4 + 3] = stbi__get8(&s);
            } else {
                if (!(s.img_n & 1)) return stbi__errpuc("tRNS with alpha", "Corrupt PNG");
                if (c.length != stbi__uint32(s.img_n) * 2) return stbi__errpuc("bad tRNS len", "Corrupt PNG");
                has_trans = 1;
                for (int k = 0; k < s.img_n; ++k) {
                    if (z->depth == 16) tc16[k] = stbi__uint16(stbi__get16be(&s));
                    else tc[k] = stbi_uc(stbi__get16be(&s) & 255) * stbi__depth_scale_table[z->depth];
                }
            }
            break;
        }
        case STBI__PNG_TYPE('I', 'D', 'A', 'T'):
            if (first) return stbi__errpuc("first not IHDR", "Corrupt PNG");
            if (pal_img_n && !pal_len) return stbi__errpuc("no PLTE", "Corrupt PNG");
            seenData = true; // its bytes are in `rows`, inflated
            stbi__skip(&s, int(c.length));
            break;
        case STBI__PNG_TYPE('I', 'E', 'N', 'D'): {
            if (first) return stbi__errpuc("first not IHDR", "Corrupt PNG");
            if (!seenData) return stbi__errpuc("no IDAT", "Corrupt PNG");
            s.img_out_n = (req_comp == s.img_n + 1 && req_comp != 3 && !pal_img_n) || has_trans ? s.img_n + 1 : s.img_n;
            // The rows stay the caller's: the library reads them, never frees them.
            if (!stbi__create_png_image(z, rows, rowBytes, s.img_out_n, z->depth, color, interlace)) {
                STBI_FREE(z->out);
                return nullptr;
            }
            if (has_trans && !(z->depth == 16 ? stbi__compute_transparency16(z, tc16, s.img_out_n)
                                              : stbi__compute_transparency(z, tc, s.img_out_n))) {
                STBI_FREE(z->out);
                return nullptr;
            }
            if (pal_img_n) {
                s.img_n = pal_img_n;
                s.img_out_n = req_comp;
                if (!stbi__expand_png_palette(z, palette, int(pal_len), s.img_out_n)) {
                    STBI_FREE(z->out);
                    return nullptr;
                }
            } else if (has_trans) {
                ++s.img_n;
            }
            ended = true;
            break;
        }
        default:
            if (first) return stbi__errpuc("first not IHDR", "Corrupt PNG");
            // A critical chunk the library does not know (CgBI among them) is no image it can read.
            if ((c.type & (1 << 29)) == 0) return stbi__errpuc("unknown critical chunk", "PNG not supported");
            stbi__skip(&s, int(c.length));
            break;
        }
        stbi__get32be(&s); // the CRC-32, checked before
    }
    void* result = z->out;
    z->out = nullptr;
    if (req_comp != s.img_out_n) {
        result = z->depth == 16
            ? static_cast<void*>(stbi__convert_format16(static_cast<stbi__uint16*>(result), s.img_out_n, req_comp,
                                                         s.img_x, s.img_y))
            : static_cast<void*>(
                  stbi__convert_format(static_cast<unsigned char*>(result), s.img_out_n, req_comp, s.img_x, s.img_y));
        if (!result) return nullptr;
    }
    if (z->depth == 16)
        result = stbi__convert_16_to_8(static_cast<stbi__uint16*>(result), int(s.img_x), int(s.img_y), req_comp);
    if (!result) return nullptr;
    *width = int(s.img_x);
    *height = int(s.img_y);
    return static_cast<unsigned char*>(result);
}
