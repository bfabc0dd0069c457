/*
 * Runs the caller's writer on the document's working picture and turns a thrown error into a
 * message on parent. The history is marked saved only when write returns normally; on a failed
 * write it keeps its earlier saved mark.
 */
#include "document/DocumentSave.h"

#include <QString>

#include <exception>

#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"
#include "ui/Windows.h"

namespace rv {

bool SaveWorkImage(QWidget* parent, const std::function<void(const Bitmap& picture)>& write) {
  CHomeImage& doc = FormImageHome->HomeImage;
  try {
    write(doc.WorkImage);
  } catch (const IconTooLargeError&) {
    ui::ShowMessage(parent, QStringLiteral("Ikona może mieć najwyżej 256 × 256 pikseli."));
    return false;
  } catch (const UnsupportedFormatError&) {
    ui::ShowMessage(parent, QStringLiteral("Nieobsługiwany format pliku! Nie zapisano obrazka."));
    return false;
  } catch (const std::exception&) {
    ui::ShowMessage(parent, QStringLiteral("Błąd przy zapisie! Nie mogłem zapisać obrazka."));
    return false;
  }
  if (FormHistory) FormHistory->MarkSaved(doc.WorkImage);
  return true;
}

}  // namespace rv
