#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf, FreeType, libpng, zlib, Ogg, Vorbis, SQLite) from Debian's own
# source packages with emscripten, into a prefix:
#   build-libs.sh PREFIX
# With --fuzz it builds only the picture, sound and video decoders, with
# clang for the fuzz build (tools/fuzz.sh): zlib, libpng, libjpeg-turbo
# (without its SIMD code), SDL_image's PNG and JPEG codecs over them, Ogg,
# Vorbis and SDL_mixer's WAV and Ogg codecs over them, and FFmpeg with only
# the WebM and MP4 demuxers and the VP9 and H.264 decoders (no assembly),
# instrumented for libFuzzer and AddressSanitizer so the fuzzer steers
# inside them as in our own code.
#   build-libs.sh --fuzz PREFIX
# The sources come from the Debian archive the machine already uses, at the
# pinned versions below, through apt-get source (which checks each .dsc
# against the signed index; the .dsc hashes are checked again here, and
# dpkg-source checks the tarballs against the .dsc). Every library but
# FFmpeg is compiled straight from a list of its files: no configure step,
# so a cold build takes minutes, not most of an hour.
# PIMO_WEB_CACHE (default ~/.cache/pimo-web) keeps the downloads and the
# built prefixes keyed by the versions and flags; a second build copies
# the prefix from there.
set -euo pipefail

for_fuzz=0
if [ "${1:-}" = --fuzz ]; then for_fuzz=1 && shift; fi
prefix=${1:?usage: build-libs.sh [--fuzz] PREFIX}
cache=${PIMO_WEB_CACHE:-$HOME/.cache/pimo-web}
jobs=${PIMO_WEB_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8
here=$(cd "$(dirname "$0")" && pwd)

# name=version sha256-of-the-.dsc
packages=(
  "libsdl2=2.26.5+dfsg-1 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136"
  "libsdl2-image=2.6.3+dfsg-1 185eaaba97a90b71f2c951a60c61b7ea400129b0fefe5b9272cabd709ec0c7ed"
  "libsdl2-mixer=2.6.2+dfsg-2 ef16e515917151751644bc9413383864527bbb58707803deb683e0c91b0aacc0"
  "libsdl2-ttf=2.20.1+dfsg-2 46a54b380c3a81ddda5a62d31204621411276cafdebd97011b4ad2c0f085e64b"
  "freetype=2.12.1+dfsg-5+deb12u4 eead829b4bc79107e8e79c4da006110dffe264f9d48b3ba02f76cf7e84b64389"
  "libpng1.6=1.6.39-2+deb12u5 7b86211030a34deb6b0a2cd7e1d9db0fe92443fd30cab537fb89b1e7f7c9f188"
  "zlib=1:1.2.13.dfsg-1 3fa1e6b2fc525062aa88207dda52fed8e045373c809d362fe8a2bfbf7cf515a8"
  "libogg=1.3.5-3 dd0bac7c6961f95290250f82940aba93582edc3924372afc8fd310af5db995a0"
  "libvorbis=1.3.7-1 b25d27beb9162607c95cf58aa2b764d110bd1a1568d3926a96c523320b49171f"
  "sqlite3=3.40.1-2+deb12u2 ee3459ae9d00939741c7708fc1b8ce1bde12d8c3fb1dfa005bbbc8651d884e23"
)
cc=emcc ar=emar
cflags=(-O2 -w)
what=web
if [ $for_fuzz = 1 ]; then
  kept=()
  for entry in "${packages[@]}"; do
    case $entry in zlib=* | libpng1.6=* | libsdl2-image=* | libogg=* | libvorbis=* | libsdl2-mixer=*) kept+=("$entry") ;; esac
  done
  packages=("${kept[@]}" "libjpeg-turbo=1:2.1.5-2 d718ead0dfbcbc8523665c02a7f7152e31039ded641d022868722623bb3b486d"
    "ffmpeg=7:5.1.9-0+deb12u1 055f82fca9a92f1d47216be2c2488d09373c7ca154806fbc36b0127c191d5104")
  cc=clang ar=ar what=fuzz
  cflags=(-O2 -g -w -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address)
fi

# The key: the pins, this script (its file lists and flags) and the compiler.
key=$( (printf '%s\n' "${packages[@]}" "${cflags[@]}"; cat "$0"; "$cc" --version | head -1) | sha256sum | cut -c1-16)
built=$cache/libs-$key
if [ -f "$built/.complete" ]; then
  if [ ! -f "$prefix/.complete" ] || [ "$(cat "$prefix/.complete")" != "$key" ]; then
    rm -rf "$prefix" && mkdir -p "$(dirname "$prefix")" && cp -a "$built" "$prefix"
  fi
  exit 0
fi

# --- sources ----------------------------------------------------------------
apt_dir=$cache/apt
downloads=$cache/downloads
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$downloads"
# deb-src entries for the archive addresses the system's own entries use,
# in a private folder: the system's apt configuration is left alone.
{
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && grep -q '^URIs: .*debian' "$list" && sed -n '/^Types:/,/^$/p' "$list" | sed 's/^Types: deb$/Types: deb-src/'
  done
} >"$apt_dir/sources.list.d/pimo-src.sources"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' "$list"
done >"$apt_dir/sources.list.d/pimo-src.list"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)

missing=()
for entry in "${packages[@]}"; do
  pin=${entry% *} sum=${entry#* }
  name=${pin%%=*} version=${pin#*=}
  dsc=$downloads/${name}_${version#*:}.dsc
  [ -f "$dsc" ] && echo "$sum  $dsc" | sha256sum -c --quiet - 2>/dev/null || missing+=("$pin")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$what libraries: fetching ${missing[*]}" >&2
  apt-get "${apt_options[@]}" update -qq
  (cd "$downloads" && apt-get "${apt_options[@]}" source --download-only "${missing[@]}")
fi

sources=$cache/work-$key/src
objects=$cache/work-$key/obj
stage=$cache/work-$key/prefix
rm -rf "$cache/work-$key"
mkdir -p "$sources" "$objects" "$stage/include/SDL2" "$stage/lib"
declare -A dir
for entry in "${packages[@]}"; do
  pin=${entry% *} sum=${entry#* }
  name=${pin%%=*} version=${pin#*=}
  dsc=$downloads/${name}_${version#*:}.dsc
  echo "$sum  $dsc" | sha256sum -c --quiet - || { echo "$what libraries: $dsc does not match its pinned hash" >&2; exit 1; }
  # The maintainers' signatures cannot be checked without their keys (apt
  # has checked the .dsc against the archive's signed index); the checksums
  # of the tarballs against the .dsc are.
  dpkg-source --require-strong-checksums -x "$dsc" "$sources/$name" 2>&1 >/dev/null |
    grep -v -e 'cannot verify inline signature' -e '^gpgv: ' >&2 || true
  [ -d "$sources/$name" ] || { echo "$what libraries: $dsc could not be unpacked" >&2; exit 1; }
  dir[$name]=$sources/$name
done

# compile LIB FLAGS... -- FILES...: one static library from its files, in parallel.
compile() {
  local lib=$1 flags=() files=()
  shift
  while [ "$1" != -- ]; do flags+=("$1") && shift; done
  shift
  files=("$@")
  mkdir -p "$objects/$lib"
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'f=$1 && cc=$2 && shift 2 && o="$0/$(echo "$f" | md5sum | cut -c1-8)-$(basename "$f" .c).o" && "$cc" "$@" -c "$f" -o "$o"' \
    "$objects/$lib" {} "$cc" "${cflags[@]}" "${flags[@]}" -I"$stage/include" -I"$stage/include/SDL2" || {
      echo "$what libraries: $lib failed to compile" >&2
      exit 1
    }
  "$ar" rcs "$stage/lib/$lib.a" "$objects/$lib"/*.o
  echo "$what libraries: $lib.a (${#files[@]} files)" >&2
}

# The finished prefix goes into the cache, and a copy to PREFIX.
publish() {
  echo "$key" >"$stage/.complete"
  rm -rf "$built" && mv "$stage" "$built"
  rm -rf "$cache/work-$key"
  rm -rf "$prefix" && mkdir -p "$(dirname "$prefix")" && cp -a "$built" "$prefix"
}

# --- the libraries ----------------------------------------------------------
z=${dir[zlib]}
cp "$z/zlib.h" "$z/zconf.h" "$stage/include/"
compile libz -DHAVE_UNISTD_H -- "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c

png=${dir[libpng1.6]}
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
cp "$png"/{png.h,pngconf.h,pnglibconf.h} "$stage/include/"
compile libpng -- "$png"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c

ogg=${dir[libogg]}
mkdir -p "$stage/include/ogg"
cp "$ogg"/include/ogg/{ogg.h,os_types.h} "$stage/include/ogg/"
cat >"$stage/include/ogg/config_types.h" <<'H'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
H
compile libogg -- "$ogg"/src/{bitwise,framing}.c

vorbis=${dir[libvorbis]}
mkdir -p "$stage/include/vorbis"
cp "$vorbis"/include/vorbis/{codec.h,vorbisfile.h,vorbisenc.h} "$stage/include/vorbis/"
compile libvorbis -I"$vorbis/lib" -- "$vorbis"/lib/{analysis,bitrate,block,codebook,envelope,floor0,floor1,info,lookup,lpc,lsp,mapping0,mdct,psy,registry,res0,sharedbook,smallft,synthesis,window,vorbisfile}.c

# SDL_mixer with the WAV and Ogg codecs, over the Vorbis above; FLAGS say
# where SDL's headers are.
compile_mixer() {
  local mix=${dir[libsdl2-mixer]}
  cp "$mix/include/SDL_mixer.h" "$stage/include/SDL2/"
  compile libSDL2_mixer -DMUSIC_WAV -DMUSIC_OGG "$@" -I"$mix/src" -I"$mix/src/codecs" -- \
    "$mix"/src/{mixer,music,utils,effects_internal,effect_position,effect_stereoreverse}.c \
    "$mix"/src/codecs/{load_aiff,load_voc,mp3utils,music_wav,music_ogg}.c
}

if [ $for_fuzz = 1 ]; then
  # libjpeg-turbo's configured headers, as its CMake build makes them for
  # Debian's libjpeg62-turbo: the libjpeg 6.2 interface, arithmetic coding
  # and memory sources on, no SIMD.
  jpeg=${dir[libjpeg-turbo]}
  for header in jconfig jconfigint jversion; do
    sed -e 's/@JPEG_LIB_VERSION@/62/; s/@VERSION@/2.1.5/; s/@LIBJPEG_TURBO_VERSION_NUMBER@/2001005/' \
      -e 's/@BITS_IN_JSAMPLE@/8/; s/@BUILD@/pimo/; s/@INLINE@/__inline__ __attribute__((always_inline))/' \
      -e 's/@THREAD_LOCAL@/__thread/; s/@CMAKE_PROJECT_NAME@/libjpeg-turbo/; s/@SIZE_T@/8/; s/@COPYRIGHT_YEAR@/1991-2023/' \
      -e 's/^#cmakedefine \(C_ARITH_CODING_SUPPORTED\|D_ARITH_CODING_SUPPORTED\|MEM_SRCDST_SUPPORTED\|HAVE_BUILTIN_CTZL\)/#define \1/' \
      -e 's|^#cmakedefine .*|/* & */|' "$jpeg/$header.h.in" >"$jpeg/$header.h"
  done
  cp "$jpeg"/{jpeglib.h,jmorecfg.h,jerror.h,jconfig.h} "$stage/include/"
  compile libjpeg -- "$jpeg"/{jcapimin,jcapistd,jccoefct,jccolor,jcdctmgr,jchuff,jcicc,jcinit,jcmainct,jcmarker,jcmaster,jcomapi,jcparam,jcphuff,jcprepct,jcsample,jctrans,jdapimin,jdapistd,jdatadst,jdatasrc,jdcoefct,jdcolor,jddctmgr,jdhuff,jdicc,jdinput,jdmainct,jdmarker,jdmaster,jdmerge,jdphuff,jdpostct,jdsample,jdtrans,jerror,jfdctflt,jfdctfst,jfdctint,jidctflt,jidctfst,jidctint,jidctred,jquant1,jquant2,jutils,jmemmgr,jmemnobs,jaricom,jcarith,jdarith,jsimd_none}.c

  # SDL_image with the two codecs the game uses, for the system's SDL.
  img=${dir[libsdl2-image]}
  cp "$img/SDL_image.h" "$stage/include/SDL2/"
  read -ra sdl_cflags < <(pkg-config --cflags sdl2)
  compile libSDL2_image -DLOAD_PNG -DLOAD_JPG "${sdl_cflags[@]}" -- $(ls "$img"/IMG*.c | grep -v IMG_WIC)
  # SDL_mixer, for the system's SDL as well.
  compile_mixer "${sdl_cflags[@]}"

  # FFmpeg with what the video player opens and nothing else; position
  # independent, for the video module.
  ffmpeg_build=$cache/work-$key/ffmpeg-build
  mkdir -p "$ffmpeg_build"
  (cd "$ffmpeg_build" && "${dir[ffmpeg]}/configure" --prefix="$stage" --cc="$cc" --ar="$ar" --disable-everything \
    --disable-programs --disable-doc --disable-autodetect --disable-network --disable-avdevice --disable-avfilter \
    --disable-swresample --disable-postproc --enable-protocol=file --enable-demuxer=matroska,mov \
    --enable-decoder=vp9,h264 --enable-parser=vp9,h264 --disable-asm --enable-pic --disable-stripping \
    --extra-cflags="${cflags[*]}" --extra-ldflags=-fsanitize=address >configure.log 2>&1 &&
    make -j"$jobs" install >make.log 2>&1) || {
    echo "$what libraries: FFmpeg failed to build, see $ffmpeg_build" >&2
    exit 1
  }
  echo "$what libraries: libavformat.a, libavcodec.a, libswscale.a, libavutil.a" >&2
  publish
  exit 0
fi

ft=${dir[freetype]}
cp -r "$ft/include/freetype" "$ft/include/ft2build.h" "$stage/include/"
# Only the modules our TrueType and OpenType fonts need.
cat >"$ft/pimo-modules.h" <<'H'
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Driver_ClassRec, cff_driver_class)
FT_USE_MODULE(FT_Module_Class, psaux_module_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, pshinter_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
H
compile libfreetype -DFT2_BUILD_LIBRARY -DFT_CONFIG_OPTION_SYSTEM_ZLIB -DFT_CONFIG_MODULES_H='"pimo-modules.h"' -I"$ft" -I"$ft/include" -- \
  "$ft"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbbox,ftbitmap,ftglyph,ftmm,ftstroke,ftsynth}.c \
  "$ft"/src/{autofit/autofit,cff/cff,gzip/ftgzip,psaux/psaux,pshinter/pshinter,psnames/psmodule,raster/raster,sfnt/sfnt,smooth/smooth,truetype/truetype}.c

sdl=${dir[libsdl2]}
cp "$sdl"/include/*.h "$stage/include/SDL2/"
sdl_sources=("$sdl"/src/*.c "$sdl"/src/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,libm,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c
  "$sdl"/src/{audio,video,joystick,filesystem,locale,misc,power}/emscripten/*.c
  "$sdl"/src/{audio,video,haptic,sensor}/dummy/*.c "$sdl"/src/audio/disk/*.c "$sdl"/src/thread/generic/*.c
  "$sdl"/src/render/{opengles2,software}/*.c "$sdl"/src/video/yuv2rgb/*.c "$sdl"/src/timer/unix/*.c
  "$sdl"/src/loadso/dlopen/*.c "$sdl"/src/main/dummy/*.c "$sdl"/src/joystick/virtual/*.c)
compile libSDL2 -I"$sdl/include" -- "${sdl_sources[@]}"

img=${dir[libsdl2-image]}
cp "$img/SDL_image.h" "$stage/include/SDL2/"
# The engine decodes PNG itself; SDL_image's bundled stb_image reads JPEG.
compile libSDL2_image -DLOAD_PNG -DLOAD_JPG -DUSE_STBIMAGE -- "$img"/{IMG,IMG_png,IMG_jpg,IMG_stb,IMG_avif,IMG_jxl,IMG_tif,IMG_webp}.c

compile_mixer

ttf=${dir[libsdl2-ttf]}
cp "$ttf/SDL_ttf.h" "$stage/include/SDL2/"
compile libSDL2_ttf -DTTF_USE_HARFBUZZ=0 -- "$ttf/SDL_ttf.c"

# SQLite's single source file is made from Debian's source tree by its own
# build (with the host's compiler and tclsh), then compiled for the page:
# one thread, no extensions loaded at run time.
sqlite=${dir[sqlite3]}
mkdir -p "$sources/sqlite-build"
(cd "$sources/sqlite-build" && "$sqlite/configure" --disable-tcl --disable-readline >/dev/null &&
  make -j"$jobs" sqlite3.c >/dev/null)
cp "$sources/sqlite-build/sqlite3.h" "$stage/include/"
compile libsqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -- "$sources/sqlite-build/sqlite3.c"

publish
