/* Simple measures of screenshots for the end-to-end tests. Images are
 * binary PPM (P6, colours) and PGM (P5, a mask); regions are "X Y W H" in
 * pixels of the image.
 *
 *   probe locate SCREEN.ppm ICON.ppm MASK.pgm X Y W H
 *       centre "x y" of the place in the region where the icon's opaque
 *       pixels (mask above half) match the screen best; fails when even
 *       the best differs by more than a few levels on average
 *   probe count SHOT.ppm X Y W H KIND
 *       number of pixels of the region of a kind: yellow, red
 *   probe changed A.ppm B.ppm X Y W H
 *       number of pixels of the region that differ between the shots
 *   probe nearest A.ppm B.ppm X Y R
 *       "x y", the middle of the changed pixels around the changed pixel
 *       nearest to (X, Y) within R; fails when none is that near
 *   probe shift A.ppm B.ppm X Y W H R
 *       "dx dy", the shift of at most R pixels each way under which the
 *       region of A matches B best: where what A shows there has gone in B
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct
{
    int width, height, channels;
    unsigned char* data;
} Image;

static int readImage(const char* path, int channels, Image* image)
{
    FILE* file = fopen(path, "rb");
    char magic[3] = {0};
    int maxval = 0;
    if (!file)
        return 0;
    if (fscanf(file, "%2s %d %d %d", magic, &image->width, &image->height, &maxval) != 4 || maxval != 255
        || strcmp(magic, channels == 3 ? "P6" : "P5") != 0)
    {
        fclose(file);
        return 0;
    }
    fgetc(file);
    image->channels = channels;
    size_t size = (size_t)image->width * (size_t)image->height * (size_t)channels;
    image->data = malloc(size);
    int ok = image->data && fread(image->data, 1, size, file) == size;
    fclose(file);
    return ok;
}

static const unsigned char* pixel(const Image* image, int x, int y)
{
    return image->data + ((size_t)y * (size_t)image->width + (size_t)x) * (size_t)image->channels;
}

/* Clips the region to the image. */
static void clip(const Image* image, int* x, int* y, int* w, int* h)
{
    if (*x < 0) { *w += *x; *x = 0; }
    if (*y < 0) { *h += *y; *y = 0; }
    if (*x + *w > image->width) *w = image->width - *x;
    if (*y + *h > image->height) *h = image->height - *y;
    if (*w < 0) *w = 0;
    if (*h < 0) *h = 0;
}

static int isKind(const unsigned char* p, const char* kind)
{
    int r = p[0], g = p[1], b = p[2];
    /* The highlight and selection colours as the lit scene shows them:
     * yellow has red at least as strong as green (the terrain's greens have
     * less) and little blue; red far above both. */
    if (strcmp(kind, "yellow") == 0)
        return r > 60 && r + 2 >= g && b * 10 < r * 6;
    if (strcmp(kind, "red") == 0)
        return r > 60 && r > g + 30 && r > b + 30;
    return 0;
}

static int differs(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 3; ++c)
        if (abs(a[c] - b[c]) > 40)
            return 1;
    return 0;
}

static int locate(char** argv)
{
    Image screen, icon, mask;
    if (!readImage(argv[0], 3, &screen) || !readImage(argv[1], 3, &icon) || !readImage(argv[2], 1, &mask))
        return 2;
    int x0 = atoi(argv[3]), y0 = atoi(argv[4]), w = atoi(argv[5]), h = atoi(argv[6]);
    clip(&screen, &x0, &y0, &w, &h);
    long opaque = 0;
    for (int i = 0; i < icon.width * icon.height; ++i)
        opaque += mask.data[i] > 127;
    if (opaque == 0)
        return 2;
    long best = -1;
    int bestX = 0, bestY = 0;
    for (int y = y0; y + icon.height <= y0 + h; ++y)
        for (int x = x0; x + icon.width <= x0 + w; ++x)
        {
            long error = 0;
            for (int j = 0; j < icon.height && (best < 0 || error < best); ++j)
                for (int i = 0; i < icon.width; ++i)
                {
                    if (mask.data[j * icon.width + i] <= 127)
                        continue;
                    const unsigned char* s = pixel(&screen, x + i, y + j);
                    const unsigned char* t = pixel(&icon, i, j);
                    error += abs(s[0] - t[0]) + abs(s[1] - t[1]) + abs(s[2] - t[2]);
                }
            if (best < 0 || error < best)
            {
                best = error;
                bestX = x;
                bestY = y;
            }
        }
    if (best < 0 || best > opaque * 3 * 8)
        return 1;
    printf("%d %d\n", bestX + icon.width / 2, bestY + icon.height / 2);
    return 0;
}

static int count(char** argv)
{
    Image shot;
    if (!readImage(argv[0], 3, &shot))
        return 2;
    int x0 = atoi(argv[1]), y0 = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    clip(&shot, &x0, &y0, &w, &h);
    long n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += isKind(pixel(&shot, x, y), argv[5]);
    printf("%ld\n", n);
    return 0;
}

static int changed(char** argv)
{
    Image a, b;
    if (!readImage(argv[0], 3, &a) || !readImage(argv[1], 3, &b) || a.width != b.width || a.height != b.height)
        return 2;
    int x0 = atoi(argv[2]), y0 = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    clip(&a, &x0, &y0, &w, &h);
    long n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += differs(pixel(&a, x, y), pixel(&b, x, y));
    printf("%ld\n", n);
    return 0;
}

static int nearest(char** argv)
{
    Image a, b;
    if (!readImage(argv[0], 3, &a) || !readImage(argv[1], 3, &b) || a.width != b.width || a.height != b.height)
        return 2;
    int cx = atoi(argv[2]), cy = atoi(argv[3]), r = atoi(argv[4]);
    long best = -1;
    int bx = 0, by = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
        {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height || !differs(pixel(&a, x, y), pixel(&b, x, y)))
                continue;
            long d = (long)(x - cx) * (x - cx) + (long)(y - cy) * (y - cy);
            if (d <= (long)r * r && (best < 0 || d < best))
            {
                best = d;
                bx = x;
                by = y;
            }
        }
    if (best < 0)
        return 1;
    long sx = 0, sy = 0, n = 0;
    for (int y = by - 5; y <= by + 5; ++y)
        for (int x = bx - 5; x <= bx + 5; ++x)
            if (x >= 0 && y >= 0 && x < a.width && y < a.height && differs(pixel(&a, x, y), pixel(&b, x, y)))
            {
                sx += x;
                sy += y;
                ++n;
            }
    printf("%ld %ld\n", sx / n, sy / n);
    return 0;
}

static int shift(char** argv)
{
    Image a, b;
    if (!readImage(argv[0], 3, &a) || !readImage(argv[1], 3, &b) || a.width != b.width || a.height != b.height)
        return 2;
    int x0 = atoi(argv[2]), y0 = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]), r = atoi(argv[6]);
    clip(&a, &x0, &y0, &w, &h);
    long best = -1;
    int bestX = 0, bestY = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
        {
            /* Only shifts that keep the region inside B compare alike. */
            if (x0 + dx < 0 || y0 + dy < 0 || x0 + w + dx > b.width || y0 + h + dy > b.height)
                continue;
            long error = 0;
            for (int y = y0; y < y0 + h && (best < 0 || error < best); y += 2)
                for (int x = x0; x < x0 + w; x += 2)
                {
                    const unsigned char* p = pixel(&a, x, y);
                    const unsigned char* q = pixel(&b, x + dx, y + dy);
                    error += abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2]);
                }
            if (best < 0 || error < best)
            {
                best = error;
                bestX = dx;
                bestY = dy;
            }
        }
    if (best < 0)
        return 1;
    printf("%d %d\n", bestX, bestY);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 9 && strcmp(argv[1], "locate") == 0)
        return locate(argv + 2);
    if (argc == 8 && strcmp(argv[1], "count") == 0)
        return count(argv + 2);
    if (argc == 8 && strcmp(argv[1], "changed") == 0)
        return changed(argv + 2);
    if (argc == 7 && strcmp(argv[1], "nearest") == 0)
        return nearest(argv + 2);
    if (argc == 9 && strcmp(argv[1], "shift") == 0)
        return shift(argv + 2);
    fprintf(stderr, "usage: probe locate|count|changed|nearest|shift ...\n");
    return 2;
}
