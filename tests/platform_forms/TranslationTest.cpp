// Qt's own texts in the program's language: the context menu of a box and the dialogs.
#include "platform/forms/forms.h"
#include "platform/forms/translation.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The items of a menu without access-key marks and shortcuts, separators left out.
QStringList Voci(const QMenu& menu)
{
    QStringList voci;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            voci << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return voci;
}

TEST(FormsTranslation, QtsOwnTextsAreItalian)
{
    ASSERT_TRUE(forms::installQtTranslation()) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(forms::installQtTranslation()) << "a second call keeps the one translation";

    struct Traduzione : forms::Form {
        Traduzione() : Form(QStringLiteral("Traduzione")) { Move(0, 0, 3000, 1000); }
        forms::TextBox Casella{*this, "Casella", {60, 60, 1500, 300}};
    } f;
    f.Casella.setText(QStringLiteral("ABC"));
    auto* box = qobject_cast<QLineEdit*>(f.Casella.widget());
    ASSERT_NE(box, nullptr);
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    EXPECT_EQ(Voci(*menu),
              (QStringList{"Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina", "Seleziona tutto"}));

    QDialogButtonBox pulsanti(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(pulsanti.button(QDialogButtonBox::Cancel)->text(), "Annulla");
    QColorDialog colori;
    QStringList testi;
    for (const QPushButton* b : colori.findChildren<QPushButton*>())
        testi << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(testi.contains("Aggiungi ai colori personalizzati")) << testi.join('|').toStdString();
}

// The date picker's calendar names months and days in Italian whatever the system's locale (the
// tests run in the C locale); the box keeps its day/month/year digits.
TEST(FormsTranslation, IlCalendarioParlaItaliano)
{
    struct Data : forms::Form {
        Data() : Form(QStringLiteral("Data")) { Move(0, 0, 3000, 1000); }
        forms::DTPicker Giorno{*this, "Giorno", {60, 60, 1500, 300}};
    } f;
    f.Giorno.setValue(QDate(2026, 12, 15));
    QDateEdit* box = f.Giorno.dateEdit();
    EXPECT_EQ(box->text(), "15/12/2026");
    QCalendarWidget* calendario = box->calendarWidget();
    ASSERT_NE(calendario, nullptr);
    const auto* mese = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mese, nullptr);
    EXPECT_EQ(mese->text(), "dicembre");
    EXPECT_EQ(calendario->locale().dayName(1, QLocale::ShortFormat), "lun");
}

} // namespace
