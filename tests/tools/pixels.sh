#!/usr/bin/env bash
# Prints a picture's pixels, one "X Y RED GREEN BLUE" line a pixel, 8 bits a channel,
# after the convert options given (a crop, a scale). They are read from a plain PPM,
# a file format that every ImageMagick writes alike, not from its text dump, whose
# layout changes between versions (ImageMagick 7 writes a grey pixel as "(40)").
# Usage: pixels.sh PICTURE [CONVERT OPTIONS...]
set -euo pipefail
convert "$@" -depth 8 -compress none ppm:- |
    awk 'BEGIN { RS = "[ \t\r\n]+" }
        # The header: P3, the width, the height and the largest value.
        NR == 2 { width = $0 } NR <= 4 { next }
        { i = NR - 5; v[i % 3] = $0
          if (i % 3 == 2) { p = (i - 2) / 3; print p % width, int(p / width), v[0], v[1], v[2] } }'
