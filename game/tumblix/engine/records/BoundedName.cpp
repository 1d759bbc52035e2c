/*
 * Forwards name reading to the saved-field reader, which refuses naming the field.
 */
#include "tumblix/engine/records/BoundedName.h"

#include "file/SavedField.h"

namespace bounded {

bool readName(file::ByteProducer &in, Symbol &name, const wchar_t *field) {
  return file::readSavedName(in, name, field);
}

} // namespace bounded
