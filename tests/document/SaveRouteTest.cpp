/*
 * Checks that SaveRouteFor picks a save route from the file name's extension whatever its letter
 * case, and gives Unsupported for an unknown extension, a trailing dot, no extension in the last
 * path part, or an empty name.
 */
#include "document/io/SaveRoute.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

TEST(SaveRoute, ByExtensionInAnyLetterCase) {
  // Mixed-case spellings of one extension sit side by side, and the two directory cases show that
  // a dot in a folder name is not taken as the extension.
  const std::pair<const char*, SaveRoute> cases[] = {
      {"a.wmf", SaveRoute::Metafile},        {"a.WmF", SaveRoute::Metafile},
      {"a.Emf", SaveRoute::Metafile},        {"a.bmp", SaveRoute::BitmapOptions},
      {"a.GIF", SaveRoute::BitmapOptions},   {"a.Ico", SaveRoute::Icon},
      {"a.jpg", SaveRoute::JpegOptions},     {"a.Jpeg", SaveRoute::JpegOptions},
      {"a.PNG", SaveRoute::Png},             {"a.webp", SaveRoute::WebpOptions},
      {"a.WebP", SaveRoute::WebpOptions},    {"a.tif", SaveRoute::Tiff},
      {"a.TIFF", SaveRoute::Tiff},           {"a.Tif", SaveRoute::Tiff},
      {"/x.jpg/picture.tga", SaveRoute::Unsupported}, {"a.tiff.", SaveRoute::Unsupported},
      {"/x.jpg/noextension", SaveRoute::Unsupported}, {"a.jpg.", SaveRoute::Unsupported},
      {"a.jpgx", SaveRoute::Unsupported},    {"", SaveRoute::Unsupported}};
  // Streaming the name labels a failure with its case, since one loop runs them all.
  for (const auto& [name, route] : cases) EXPECT_EQ(SaveRouteFor(name), route) << name;
}

}  // namespace
}  // namespace rv
