/*
 * Picks the SaveRoute for a path by its lower-cased, dotted extension. Any extension not listed,
 * or none, gives Unsupported.
 */
#include "document/io/SaveRoute.h"

#include "document/io/SafeFile.h"

namespace rv {

SaveRoute SaveRouteFor(const std::string& path) {
  // Comparing the lower-cased extension lets ".JPG" and ".jpg" take the same route.
  const std::string ext = LowerExtension(path);
  if (ext == ".wmf" || ext == ".emf") return SaveRoute::Metafile;
  if (ext == ".bmp" || ext == ".gif") return SaveRoute::BitmapOptions;
  if (ext == ".ico") return SaveRoute::Icon;
  if (ext == ".jpg" || ext == ".jpeg") return SaveRoute::JpegOptions;
  if (ext == ".webp") return SaveRoute::WebpOptions;
  if (ext == ".png") return SaveRoute::Png;
  if (ext == ".tif" || ext == ".tiff") return SaveRoute::Tiff;
  return SaveRoute::Unsupported;
}

}  // namespace rv
