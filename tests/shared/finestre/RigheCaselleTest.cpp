// The walk over a window's rows: a line with a condensed form shown and written back with its mark,
// the alignment of a row, and a row without a condensed form left as it is.
#include "platform/forms/forms.h"
#include "shared/finestre/RigheCaselle.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

struct RecordRighe {
    QString riga;  // a line with a condensed form
    QString altra; // a box without one
};

enum CasellaRighe : int { cRiga = 0, cAltra };

using CaselleRighe = Caselle<CasellaRighe, RecordRighe>;

const CaselleRighe& CaselleDiProva()
{
    static const CaselleRighe caselle({
        {cRiga,
         {0, 0, 3000, 300},
         5,
         TastiMaiuscole,
         false,
         [](const RecordRighe& r) { return r.riga; },
         [](RecordRighe& r, const QString& s) { r.riga = s; },
         nullptr,
         forms::vbLeftJustify,
         8},
        {cAltra,
         {0, 400, 3000, 300},
         5,
         TastiMaiuscole,
         false,
         [](const RecordRighe& r) { return r.altra; },
         [](RecordRighe& r, const QString& s) { r.altra = s; },
         nullptr,
         forms::vbRightJustify},
    });
    return caselle;
}

class FinestraRighe : public forms::Form {
public:
    FinestraRighe() : Form("Prova")
    {
        CaselleDiProva().crea(Txt, [](forms::TextBox&, const CaselleRighe::Riga&) {});
    }
    // Shows the record as a window does, recording the forms it is asked for.
    std::vector<std::pair<CasellaRighe, bool>> mostra(const RecordRighe& r)
    {
        std::vector<std::pair<CasellaRighe, bool>> forme;
        CaselleDiProva().mostra(
            r, Txt, [this](CasellaRighe c, const QString& t) { Txt[c].setText(t); },
            [&](CasellaRighe c, bool compressa) { forme.emplace_back(c, compressa); });
        return forme;
    }
    forms::ControlArray<forms::TextBox> Txt{*this, "Txt"};
};

TEST(RigheCaselle, RigaCompressaMostrataSenzaMarcaERiscrittaConLaMarca)
{
    struct Caso {
        const char* tenuto; // the record's line
        const char* mostrato;
        bool compressa;
        const char* digitato; // typed over it (nullptr: left as shown)
        const char* riscritto;
    };
    const Caso casi[] = {
        {"ABC", "ABC", false, nullptr, "ABC"}, {"~ABCDEFG", "ABCDEFG", true, nullptr, "~ABCDEFG"},
        {"~", "", true, nullptr, ""},          {"~ABC", "ABC", true, "   ", "   "},
        {"~ABC", "ABC", true, " X ", "~ X "},  {"A~B", "A~B", false, nullptr, "A~B"},
    };
    FinestraRighe f;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tenuto);
        RecordRighe r{QString::fromLatin1(c.tenuto), QStringLiteral("~X")};
        const auto forme = f.mostra(r);
        // Only the row with a condensed form takes a form; the other shows its value as it is.
        ASSERT_EQ(forme.size(), 1u);
        EXPECT_EQ(forme[0], std::make_pair(cRiga, c.compressa));
        EXPECT_EQ(f.Txt[cRiga].Text(), QString::fromLatin1(c.mostrato));
        EXPECT_EQ(f.Txt[cAltra].Text(), "~X");
        EXPECT_EQ(f.Txt[cRiga].MaxLength(), c.compressa ? 8 : 5);
        EXPECT_EQ(CaselleRighe::compressa(f.Txt[cRiga], *CaselleDiProva().riga(cRiga)), c.compressa);
        if (c.digitato)
            f.Txt[cRiga].setText(QString::fromLatin1(c.digitato));
        RecordRighe letto;
        CaselleDiProva().rileggi(f.Txt, letto);
        EXPECT_EQ(letto.riga, QString::fromLatin1(c.riscritto));
        EXPECT_EQ(letto.altra, "~X");
    }
}

TEST(RigheCaselle, AllineamentoEFormaCompressaSenzaIPassiDellaFinestra)
{
    FinestraRighe f;
    EXPECT_EQ(f.Txt[cRiga].Alignment(), forms::vbLeftJustify);
    EXPECT_EQ(f.Txt[cAltra].Alignment(), forms::vbRightJustify);
    CaselleDiProva().mostra(RecordRighe{QStringLiteral("~AB"), QStringLiteral("CD")}, f.Txt);
    EXPECT_EQ(f.Txt[cRiga].Text(), "AB");
    EXPECT_EQ(f.Txt[cRiga].MaxLength(), 8);
    RecordRighe letto;
    CaselleDiProva().rileggi(f.Txt, letto);
    EXPECT_EQ(letto.riga, "~AB");
    EXPECT_EQ(letto.altra, "CD");
}

} // namespace
