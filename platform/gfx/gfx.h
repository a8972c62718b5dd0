// The graphics layer: pixels without windows. It knows pictures of 32-bit pixels, rectangles,
// the compiled-in bitmap faces and nothing else; the window system translates its device
// contexts onto it (platform/win/gdi), and the hosts see only its pixel views.
//
// What every part of it promises:
// - Pixels are 0x00RRGGBB (pixel_view.h); a rectangle holds [left, right) x [top, bottom)
//   (geometry.h). Every drawing call takes a clip and stays inside it and inside its buffer,
//   whatever coordinates it is given (within 27 bits of the origin).
// - The raster (raster.h) fills, inverts, strokes lines without their last point, fills
//   polygons by the alternate rule and copies blocks, overlapping ones included.
// - A glyph run (glyphs.h) is a line of one face's characters, with a background or without.
//   It is drawn from pre-coloured cells when it has a background and its face is fixed-pitch,
//   and through the glyphs' masks otherwise; both give the same pixels.
// - A bitmap (bitmap.h) records its fills and glyph runs in a display list (display_list.h)
//   and plays them into whatever it is copied to, band by band, each destination pixel
//   written about once, and into another picture not at all where it would not change (the
//   copy reports the block that did); any other operation gets the pixels with the list
//   played into them first. Recorded or drawn at once, the same calls give the same pixels.
// - Nothing here keeps state of its own: the glyph cells a run is drawn from are the caller's
//   (the window system keeps one set per desktop), and everything runs on the caller's thread.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/display_list.h"
#include "platform/gfx/fonts/font_data.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/pixel_buffer.h"
#include "platform/gfx/pixel_rows.h"
#include "platform/gfx/pixel_view.h"
#include "platform/gfx/raster.h"
