// Renders the forms on the offscreen platform, against the emulated device and service, into
// PNG files: kiro-tool-screenshots FOLDER [--dark] [ja|en|ko|zh-hans|zh-hant]...
// With --dark the forms are drawn under a dark palette, into files whose names end in -dark.
// Besides the forms, a real box over the main form, its details unfolded (box-...png).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QTest>
#include <cstdio>
#include <map>

#include "favorites/ui/favorite_view.h"
#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "shell/text_ids.h"
#include "shell/ui/form_view.h"
#include "shell/ui/qt_prompt_service.h"
#include "shell/ui/service_failure.h"
#include "ui/favorites/favorites_fixture.h"
#include "ui/support/desktop_fixture.h"
#include "ui/support/test_palettes.h"
#include "update/ui/update_view.h"

using namespace kiro::ui;
using kiro::ui::test::CDesktopFixture;
using kiro::ui::test::Child;
using kiro::ui::test::SlowDevice;
using kiro::ui::test::WaitFor;
using kiro::ui::test::WhenModal;

namespace {

const std::map<QString, int> LANGUAGES = {
    {QStringLiteral("ja"), 0},      {QStringLiteral("en"), 1},      {QStringLiteral("ko"), 2},
    {QStringLiteral("zh-hans"), 3}, {QStringLiteral("zh-hant"), 4},
};

class CShots {
public:
    CShots(QString folder, QString tag) : m_folder(std::move(folder)), m_tag(std::move(tag)) {}

    bool Save(QWidget& widget, const QString& name) const
    {
        QTest::qWait(150);  // layouts settle on the texts just set
        return SaveImage(widget.grab().toImage(), name);
    }

    bool SaveImage(const QImage& picture, const QString& name) const
    {
        const QString file =
            m_folder + QLatin1Char('/') + name + QLatin1Char('-') + m_tag + QStringLiteral(".png");
        const bool saved = picture.save(file);
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                     qPrintable(file));
        return saved;
    }

private:
    QString m_folder;
    QString m_tag;
};

// A real box over the frame, its cause unfolded: the frame's picture with the box drawn where
// it stands.
bool BoxOverFrame(const CShots& shots, QWidget& frame, const QString& text, const QString& details)
{
    bool taken = false;
    bool saved = false;
    WhenModal([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr || taken) {
            return taken;
        }
        taken = true;  // the wait below runs the event loop, and with it this check again
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                button->click();  // the details
            }
        }
        QTest::qWait(150);
        QImage picture = frame.grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawPixmap(box->geometry().topLeft() - frame.geometry().topLeft(), box->grab());
        }
        saved = shots.SaveImage(picture, QStringLiteral("box"));
        box->accept();
        return true;
    });
    CQtPromptService().ShowDetailedMessage(&frame, text, QString::fromLatin1(CAPTION_ERROR),
                                           EBoxIcon::Error, details);
    return saved;
}

bool MainForms(const CShots& shots, int language)
{
    CDesktopFixture fixture;
    bool ok = fixture.Start(language, [&](QDialog& dialog) { shots.Save(dialog, "language"); });
    CTarvoApp& app = fixture.App();
    auto& start = Child<QAbstractButton>(app.m_pMainView, "startCourseButton");
    auto& picture = Child<QLabel>(app.m_pMainView, "connectionPicture");
    ok = ok && WaitFor([&] { return !picture.accessibleName().isEmpty(); });
    ok = ok && shots.Save(*app.Frame(), QStringLiteral("main-disconnected"));
    fixture.Attach();  // system data 2.05 against the newest 2.10: 1015 on pink
    ok = ok && WaitFor([&] { return start.isEnabled(); });
    ok = ok && shots.Save(*app.Frame(), QStringLiteral("main-connected"));
    ok = ok && BoxOverFrame(shots, *app.Frame(), app.Text(kiro::TEXT_SERVER_ERROR),
                            ServiceFailureDetails(app.Links().cause, language));

    fixture.Device().SetFaults(SlowDevice());
    start.click();
    auto& remaining = Child<QLabel>(app.m_pUpdateView, "remainingTime");
    ok = ok && WaitFor([&] { return !remaining.text().isEmpty(); }, 60'000);
    ok = ok && shots.Save(*app.Frame(), QStringLiteral("update"));
    Child<QAbstractButton>(app.m_pUpdateView, "cancelButton").click();
    ok = ok && WaitFor([&] { return fixture.FrameClosed(); }, 60'000);
    return ok;
}

bool LogForm(const CShots& shots, int language)
{
    CDesktopFixture fixture;
    fixture.Attach();
    bool ok = fixture.Start(language);
    CTarvoApp& app = fixture.App();
    auto& start = Child<QAbstractButton>(app.m_pMainView, "startLogButton");
    ok = ok && WaitFor([&] { return start.isEnabled(); });
    fixture.Device().SetFaults(SlowDevice());
    start.click();
    auto& bar = Child<QProgressBar>(app.m_pLogView, "readBar");
    ok = ok && WaitFor([&] { return bar.value() > 300; }, 60'000);
    ok = ok && shots.Save(*app.Frame(), QStringLiteral("log"));
    Child<QAbstractButton>(app.m_pLogView, "cancelButton").click();
    ok = ok && WaitFor([&] { return app.m_pMainView->isVisible(); }, 60'000);
    return ok;
}

// The favourites form with its update marks, and the selection dialog's course list with the
// flags of the courses that offer the Zadid Azer.
bool FavoriteForms(const CShots& shots, int language)
{
    kiro::ui::test::CFavoritesFixture fixture;
    kiro::emu::EmulatedDevice& device = fixture.Attach();
    kiro::emu::FavoriteRecord current = kiro::emu::SampleFavorite(2);
    current.stamp = fixture.Service().CourseStamp(current.n, current.s, current.g);
    device.SetFavorite(2, current);  // one course whose data is current: no mark
    bool ok = fixture.StartConnected(language) && fixture.OpenFavoritesLoaded();
    ok = ok && shots.Save(*fixture.App().Frame(), QStringLiteral("favorites"));

    fixture.DoubleClickRow(fixture.SlotList(), 2);
    // Down the first entries to the courses; on to the next initial until a flag shows.
    ok = ok && fixture.WaitForLevel(1);
    for (int level = 1; ok && level < 7; ++level) {
        fixture.DoubleClickRow(fixture.ItemList(), 0);
        ok = fixture.WaitForLevel(level + 1);
    }
    const auto flagged = [&] {
        QTreeWidget& list = fixture.ItemList();
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (!list.topLevelItem(i)->data(0, Qt::AccessibleTextRole).toString().isEmpty()) {
                return true;
            }
        }
        return false;
    };
    for (int initial = 1; ok && !flagged() && initial < 3; ++initial) {
        Child<QAbstractButton>(fixture.Dialog(), "backButton").click();
        ok = fixture.WaitForLevel(6);
        fixture.DoubleClickRow(fixture.ItemList(), initial);
        ok = ok && fixture.WaitForLevel(7);
    }
    ok = ok && shots.Save(*fixture.Dialog(), QStringLiteral("course-selection"));
    if (fixture.Dialog() != nullptr) {
        fixture.Dialog()->reject();
    }
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(
            stderr, "usage: kiro-tool-screenshots FOLDER [--dark] [ja|en|ko|zh-hans|zh-hant]...\n");
        return 2;
    }
    const QString folder = args.front();
    QDir().mkpath(folder);
    QStringList tags = args.mid(1);
    const bool dark = tags.removeAll(QStringLiteral("--dark")) > 0;
    if (dark) {
        QApplication::setPalette(kiro::ui::test::DarkPalette());
    }
    if (tags.isEmpty()) {
        tags = {QStringLiteral("en"), QStringLiteral("ja")};
    }
    bool ok = true;
    for (const QString& tag : tags) {
        const auto language = LANGUAGES.find(tag);
        if (language == LANGUAGES.end()) {
            std::fprintf(stderr, "unknown language %s\n", qPrintable(tag));
            return 2;
        }
        const CShots shots(folder, dark ? tag + QStringLiteral("-dark") : tag);
        ok = MainForms(shots, language->second) && ok;
        ok = LogForm(shots, language->second) && ok;
        ok = FavoriteForms(shots, language->second) && ok;
    }
    return ok ? 0 : 1;
}
