#!/bin/sh
# Draws the window's pictures from one quill:
#   banner.jpg         the banner, 453 x 57, a baseline JFIF JPEG, 8-bit YCbCr without chroma
#                      subsampling, 72 x 72 dots per inch;
#   quillmere.ico      the application icon, one 32 x 32 image of 8 bits per pixel with a
#                      256-colour palette and a 1-bit mask;
#   quillmere-N.png    the same icon with soft edges at each size N of the desktop's hicolor theme
#                      (16 to 512), which the scalable quillmere.svg joins there.
# quillmere.svg is the icon's one source: every icon file is rendered from it. Run the script
# whenever a picture should change and commit the results, so that building needs no image tools.
# Needs ImageMagick 6 (convert), rsvg-convert (librsvg2-bin) and the fonts of fonts-urw-base35 and
# fonts-dejavu-core.
# -strip and the excluded PNG chunks keep times out of the files: the same script gives the same
# bytes.
set -eu
cd "$(dirname "$0")"

for font in P052-Roman P052-Italic DejaVu-Sans-Mono; do
  if ! convert -list font | grep -q "Font: $font\$"; then
    echo "make-pictures.sh: ImageMagick does not know the font $font" >&2
    exit 1
  fi
done

# The pictures' palette: the ink, slate, paper and brass of the skin (skin.qss), a shade or two
# apart where the pictures need more depth.
ink='#1F3347'
slate='#56789A'
slate_light='#5B7E9E'
paper='#F6F2EA'
mist='#D3DEE8'
brass='#C8A96A'
brass_light='#D8BE86'

# The quill as drawing commands (ImageMagick's MVG), in its own frame: the nib at (0,0), the tip
# at (100,0), the vane above (negative y) and below the shaft, with two splits on each side.
# $1 fills the vane, $2 draws the shaft and the nib.
quill() {
  cat <<MVG
push graphic-context
  stroke none
  fill '$1'
  path 'M 16,0 C 22,-8 30,-11 38,-12.5 L 42,-8 L 45,-14 C 58,-17 70,-17 78,-13.5 L 80,-9.5
        L 83,-12 C 90,-9 96,-5 102,2 C 92,4 80,7 66,8.5 L 62,5 L 59,9 C 44,10 28,8 16,0 Z'
  fill none
  stroke '$2'
  stroke-width 1.8
  stroke-linecap round
  path 'M 12,0 Q 60,-1 99,1.8'
  stroke none
  fill '$2'
  path 'M -4,0.4 L 14,-2.4 L 14,2.4 Z'
pop graphic-context
MVG
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The banner: an ink-to-slate band with two faint rows of cipher text, the quill, the name, a
# motto, and a brass rule along the bottom where the pages begin.
cipher_row='5A 0F C3 91 7E 2B D4 68 1C A7 F0 3D 86 E9 42 BB 07 6C'
convert -size 453x57 -define gradient:direction=East "gradient:$ink-$slate" \
  -font DejaVu-Sans-Mono -pointsize 10 -fill 'rgba(246,242,234,0.085)' \
  -annotate +196+14 "$cipher_row" -annotate +220+47 "$cipher_row" \
  -draw "push graphic-context translate 16,51 rotate -50 scale 0.56,0.56
         $(quill "$paper" "$brass_light") pop graphic-context" \
  -font P052-Roman -pointsize 30 -fill "$paper" -annotate +62+38 'Quillmere' \
  -font P052-Italic -pointsize 12 -fill "$mist" -gravity East \
  -annotate +16+3 'encipher  ·  share  ·  decipher' -gravity NorthWest \
  -fill "$brass" -draw 'rectangle 0,55 452,56' \
  -strip -sampling-factor 1x1 -density 72 -units PixelsPerInch -interlace none -quality 92 \
  banner.jpg

# The icon at each hicolor size, rendered from its source so that small sizes stay sharp rather
# than scaled down from a large picture.
for size in 16 24 32 48 64 128 192 256 512; do
  rsvg-convert --width "$size" --height "$size" quillmere.svg --output "$work/icon-$size.png"
  convert "$work/icon-$size.png" -strip -define png:exclude-chunks=date,time \
    "PNG32:quillmere-$size.png"
done

# A 256-colour icon has only a 1-bit mask: each pixel is wholly shown or wholly clear, and a
# clear one is black in the colour image, as the icon format expects.
convert "$work/icon-256.png" -resize 32x32 \
  -channel A -threshold 50% +channel -background black -alpha background \
  -colors 256 -strip quillmere.ico
