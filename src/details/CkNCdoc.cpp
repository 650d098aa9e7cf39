/*
 * Lets the user settle which document of each pair named by the current tariff code goes on the
 * declaration. Form_Load reads the pairs from the shared TaricCorrente, shows a frame for a pair
 * only when it may offer a choice, and preselects the document already present in the caller's
 * rows. Command1_Click turns the options into SceltaAlternative and unloads. The caller must
 * therefore set the place and the row types before showing the window, and read the outcome
 * afterwards.
 */
#include "details/CkNCdoc.h"
#include "shared/finestre/Palette.h"

#include "model/Testo.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"

namespace details {

namespace {

constexpr unsigned SfondoScelta = shared::palette::SfondoDettaglio;
constexpr unsigned SfondoNessuno = forms::RGB(255, 224, 192);
constexpr unsigned SfondoDocumento = forms::RGB(246, 246, 217);
constexpr int AltezzaCornice = 1275;
constexpr int CimaPrimaCornice = 270;
constexpr int CimaSecondaCornice = 1485;
constexpr int AltezzaPulsanti = 420;

// A text shown as it is in a caption that reads "&" as an access key.
QString Letterale(const QString& testo)
{
    // Each "&" is doubled so that it shows as a character: "A & B" becomes "A && B".
    QString t = testo;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The cut comes before the trim, so a code shorter than five characters loses its padding and can
// be compared with a trimmed row type.
QString Codice(const QString& membro) { return shared::TrimSpazi(membro.left(5)); }

} // namespace

std::array<QString, 4> MembriCoppie()
{
    const shared::RecordTaric& t = shared::ricerche.TaricCorrente;
    return {t.Docum1S, t.Docum1N, t.Docum2S, t.Docum2N};
}

bool MembroPresente(const QString& membro) { return !shared::TrimSpazi(membro).isEmpty(); }

bool CoppiaCompleta(int coppia)
{
    // Pair 0 reads entries 0 and 1, pair 1 reads entries 2 and 3.
    const auto m = MembriCoppie();
    return MembroPresente(m[2 * coppia]) && MembroPresente(m[2 * coppia + 1]);
}

CkNCdoc::CkNCdoc() : Form(QStringLiteral("CkNCdoc"))
{
    setCaption(QStringLiteral("DOCUMENTI/CERTIFICATI SULLA BOLLA"));
    setBorderStyle(forms::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(SfondoScelta);
    Move(0, 0, 9720, 3600);

    Label1.setBackStyle(1);
    Label1.setBackColor(forms::vbWhite);
    Label1.setFontBold(true);
    Label1.setAlignment(forms::vbCenter);

    for (int f = 0; f < 2; ++f) {
        forms::Frame& cornice =
            Frame1.add(f, {0, f == 0 ? CimaPrimaCornice : CimaSecondaCornice, 9690, AltezzaCornice});
        cornice.setBackColor(SfondoScelta);
        const int base = 3 * f;
        // Each frame owns its own arrays, yet the indexes run on across the window: the second
        // frame starts at base 3 and holds options 3, 4 and 5.
        opzioni_[f] = std::make_unique<forms::ControlArray<forms::OptionButton>>(cornice, QStringLiteral("Option1"));
        codici_[f] = std::make_unique<forms::ControlArray<forms::Label>>(cornice, QStringLiteral("lbCod"));
        forms::OptionButton& nessuno = opzioni_[f]->add(base, {675, 135, 1680, 210}, QStringLiteral("Nessuno dei due"));
        nessuno.setBackColor(SfondoNessuno);
        for (int m = 1; m <= 2; ++m) {
            const int cima = m == 1 ? 360 : 795;
            opzioni_[f]->add(base + m, {675, cima, 8970, 420}).setBackColor(SfondoDocumento);
            forms::Label& codice = codici_[f]->add(base + m, {45, cima, 645, 420});
            codice.setFontBold(true);
            codice.setAlignment(forms::vbCenter);
        }
    }
    Command1.add(0, {0, 0, 4830, AltezzaPulsanti}, QStringLiteral("&CONFERMA"));
    Command1.add(1, {4815, 0, 4875, AltezzaPulsanti}, QStringLiteral("&USCITA"));
    Command1.Click = [this](int i) { Command1_Click(i); };
    TabOrder(
        {&Option1(0), &Option1(1), &Option1(2), &Option1(3), &Option1(4), &Option1(5), &Command1[0], &Command1[1]});
}

CkNCdoc::~CkNCdoc() = default;

// Dividing by 3 finds the frame, and the full index finds the control in it: option 4 is in frame
// 1 under index 4. An index of 6 or more makes at() throw.
forms::OptionButton& CkNCdoc::Option1(int indice) const { return (*opzioni_.at(indice / 3))[indice]; }

forms::Label& CkNCdoc::lbCod(int indice) const { return (*codici_.at(indice / 3))[indice]; }

void CkNCdoc::setPlDocDes(const QString& tipo)
{
    // The row number comes from the last setPlDocInd call. It starts at 0, so a type given before
    // any row is set is dropped, as is one for a row above 15.
    if (plDocInd_ >= 1 && plDocInd_ <= 15)
        DocumentiRighe_[plDocInd_] = tipo;
}

void CkNCdoc::Form_Load()
{
    setKeyPreview(true);
    Move(MskLeft, MskTop);
    shared::ricerche.NomeTabella = QStringLiteral("CERTIFICATI");
    // The shared recordset may still be on another table.
    shared::ChiudiTabDog();

    Frame1[1].setVisible(false);
    // Both pairs start on "Nessuno dei due"; ProponiScelta moves the mark only when a row matches.
    Option1(0).setValue(true);
    Option1(3).setValue(true);

    const shared::RecordTaric& t = shared::ricerche.TaricCorrente;
    Label1.setCaption(Letterale(t.Codice + QStringLiteral(" = ") + shared::TrimSpazi(t.Descrizione) + QLatin1Char(' ') +
                                shared::TrimSpazi(t.Descrizione2) + QLatin1Char(' ') +
                                shared::TrimSpazi(t.Descrizione3)));

    const auto membri = MembriCoppie();
    for (int f = 0; f < 2; ++f) {
        if (!CoppiaCompleta(f))
            continue;
        for (int m = 1; m <= 2; ++m) {
            // For the second pair's second member, f is 1 and m is 2: entry 3 of the list, shown
            // by controls 5.
            const QString& membro = membri[2 * f + m - 1];
            lbCod(3 * f + m).setCaption(Letterale(membro));
            Option1(3 * f + m).setCaption(Letterale(DescrizioneCertificato(membro)));
        }
        ProponiScelta(f);
    }

    const int pulsanti = Command1[0].Height();
    int altezza = 0;
    if (CoppiaCompleta(1)) {
        if (!CoppiaCompleta(0)) {
            // Only the second pair offers a choice: its frame takes the first one's place.
            Frame1[0].setVisible(false);
            // Moved before the height is computed, because the sum below reads the new top.
            Frame1[1].setTop(Frame1[0].Top());
            altezza = Frame1[1].Height() + Frame1[1].Top() + pulsanti + 420;
        } else {
            // With the sizes set in the constructor this gives 1275 + 270 + 1275 + 420 + 360 =
            // 3600 twips, the height the window was made with; a single frame needs 2385.
            altezza = Frame1[0].Height() + Frame1[0].Top() + Frame1[1].Height() + pulsanti + 360;
        }
        Frame1[1].setVisible(true);
    } else {
        // Also reached when neither pair is complete; the first frame then stays visible.
        altezza = Frame1[0].Height() + Frame1[0].Top() + pulsanti + 420;
    }
    setHeight(altezza);
    // Placed after setHeight, since ScaleHeight must already be that of the resized window.
    for (int i = 0; i < 2; ++i)
        Command1[i].setTop(ScaleHeight() - pulsanti - 20);
}

QString CkNCdoc::DescrizioneCertificato(const QString& codice)
{
    shared::CercaCodiceTabella(Codice(codice), 1);
    const QString descrizione = shared::TrimSpazi(shared::ricerche.DescrizioneTrovata);
    return descrizione.isEmpty() ? QStringLiteral("???") : descrizione;
}

void CkNCdoc::ProponiScelta(int coppia)
{
    const auto membri = MembriCoppie();
    const QString primo = Codice(membri[2 * coppia]);
    const QString secondo = Codice(membri[2 * coppia + 1]);
    // The lowest row that holds either document decides. If row 2 has the second document and row
    // 5 the first, the second is proposed.
    for (int r = 1; r <= 15; ++r) {
        const QString tipo = shared::TrimSpazi(DocumentiRighe_[r]);
        if (tipo == primo) {
            Option1(3 * coppia + 1).setValue(true);
            return;
        }
        if (tipo == secondo) {
            Option1(3 * coppia + 2).setValue(true);
            return;
        }
    }
}

void CkNCdoc::Command1_Click(int indice)
{
    auto& scelta = SceltaAlternative;
    // Clearing comes first, so USCITA returns four empty entries, while CONFERMA fills in those of
    // the members present.
    for (QString& s : scelta)
        s.clear();
    const auto membri = MembriCoppie();
    // Maps members 0 to 3 to their options, passing over 0 and 3, which stand for neither
    // document.
    static const int opzione[4] = {1, 2, 4, 5};
    // A pair that names one document: that document is the one taken.
    for (int f = 0; f < 2; ++f) {
        const bool primo = MembroPresente(membri[2 * f]);
        const bool secondo = MembroPresente(membri[2 * f + 1]);
        // True when just one of the two is present. With only the last member filled, f is 1 and
        // primo is false, so opzione[3] selects option 5.
        if (primo != secondo)
            Option1(opzione[2 * f + (primo ? 0 : 1)]).setValue(true);
    }
    if (indice == 0) {
        for (int i = 0; i < 4; ++i)
            if (MembroPresente(membri[i]))
                scelta[i] = model::Adatta(membri[i], 5) +
                            (Option1(opzione[i]).Value() ? QStringLiteral("S") : QStringLiteral("N"));
    }
    Unload();
}

} // namespace details
