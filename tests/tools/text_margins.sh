#!/usr/bin/env bash
# Measures how far a field's text stands clear of the field's frame, from a
# screenshot: prints the number of background columns between the frame and the
# first green text pixel, and between the last one and the frame ("LEFT RIGHT"), or
# "empty" when the field shows no text. A text that the field has scrolled, so that
# a digit is cut at an edge, touches the frame there (0 or 1).
# Usage: text_margins.sh SCREENSHOT X Y WIDTH HEIGHT  (the field's outer rectangle)
set -euo pipefail
image=$1 x=$2 y=$3 width=$4 height=$5
# Only the rows between the top and bottom frame lines count.
band=$((height / 4))
"$(dirname "$0")/pixels.sh" "$image" -crop "${width}x$((height - 2 * band))+${x}+$((y + band))" +repage |
    cut -d ' ' -f 1,3- |
    awk -v width="$width" '
        # Text: clearly green. Frame: anything else that is not the black background.
        { r = $2; g = $3; b = $4
          if (g >= 100 && g > 2 * r && g > 2 * b) green[$1] = 1
          else if (r >= 48 || g >= 48 || b >= 48) frame[$1] = 1 }
        END {
            for (left = 0; left < width && frame[left] && !green[left]; left++) {}
            for (right = width - 1; right >= 0 && frame[right] && !green[right]; right--) {}
            for (first = left; first <= right && !green[first]; first++) {}
            if (first > right) { print "empty"; exit }
            for (last = right; !green[last]; last--) {}
            print first - left, right - last
        }'
