#pragma once

#include <QImage>
#include <QString>

namespace lumora {

// Reads the raw-data resource of the given name (e.g. "ALIPAY_QR") and decodes it as a PNG
// picture. Throws Failure when the resource is missing or is not a decodable PNG.
QImage LoadPngResource(const QString& AName);

// The folder LoadPngResource reads from: the program's compiled-in resources unless a test
// pointed it elsewhere. An empty value restores the compiled-in resources.
QString PngResourceRoot();
void SetPngResourceRoot(const QString& folder);

} // namespace lumora
