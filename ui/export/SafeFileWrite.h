#pragma once

#include <QByteArray>
#include <QString>

namespace lumora {

// Creates or replaces the file at path with bytes. The bytes go to a temporary file in the
// same folder, which then takes the file's place, so a failure never leaves a partial or
// emptied file behind. Throws Failure with a message naming the file and the cause.
void WriteFileReplacing(const QString& path, const QByteArray& bytes);

} // namespace lumora
