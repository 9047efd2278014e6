// frmMAN: the manual viewer. Shows one local HTML page in Qt's rich-text browser; one window only.
#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace keytwine {

struct ApplicationState;

class ManualWindow : public QWidget {
    Q_OBJECT
public:
    // Opens pagePath with the captions of the current language.
    explicit ManualWindow(const QString& pagePath, QWidget* parent = nullptr);

    // The path of the start page: the program folder and state's ManualPage.
    static QString StartPagePath(const ApplicationState& state);

    // Shows the one manual window, creating it on the start page on the first call and bringing it
    // forward on later ones.
    static ManualWindow* ShowManual(const ApplicationState& state);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowResize();

    QTextBrowser* browser_; // WebBrowser1
    QPushButton* quit_;     // Command1
    static QPointer<ManualWindow> current_;
};

} // namespace keytwine
