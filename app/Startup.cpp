#include "app/Startup.h"

#include "app/LumoraApplication.h"
#include "data/Failure.h"
#include "data/uData.h"
#include "ui/platform/SideEffects.h"

namespace lumora {

namespace {

void ReportStartupFailure(TdmData& data, const QString& message) {
    data.WriteLog(QStringLiteral("启动失败：") + message);
    Effects().ShowError(nullptr, QStringLiteral("Error"),
                        QStringLiteral("程序启动失败：") + message);
}

} // namespace

std::unique_ptr<QWidget> ConnectAndRun(TdmData& AData, const MainWindowFactory& makeMainWindow) {
    std::unique_ptr<QWidget> window;
    try {
        AData.Connect();
        // build the main window here: its constructor reads the statistics and runs the
        // first search, so it needs the connected database.
        if (makeMainWindow)
            window = makeMainWindow();
        if (window) {
            window->show();
            QApplication::exec();
        }
    } catch (const Failure& failure) {
        ReportStartupFailure(AData, failure.Message());
    } catch (const std::exception& failure) {
        ReportStartupFailure(AData, QString::fromUtf8(failure.what()));
    }
    return window;
}

int RunLumora(int argc, char* argv[], const MainWindowFactory& makeMainWindow) {
    TLumoraApplication app(argc, argv);
    // Qt gives every top-level window its own taskbar entry; there is no hidden application
    // window to hand it over from.
    std::unique_ptr<QWidget> window;
    {
        TdmData data;
        dmData = &data;
        window = ConnectAndRun(data, makeMainWindow);
        // The connection closes here, before the main window goes.
        dmData = nullptr;
    }
    window.reset();
    return 0;
}

} // namespace lumora
