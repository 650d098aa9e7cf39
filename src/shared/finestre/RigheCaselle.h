#pragma once
// A window's boxes as data: one row per box, of one type (the named box, its place, limit, key
// kind, lookup, the record value it shows, what it writes back and its check). One walk over the
// rows makes the boxes, shows a record, reads the boxes back and checks them; the checks read
// the box texts by name (TestiCaselle), with no widget, so a test runs them without a window.
#include "platform/forms/forms.h"
#include "platform/forms/multiline.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Tasti.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace shared {

// The texts of a window's boxes by name: what the checks read.
template <class Casella>
class TestiCaselle {
public:
    TestiCaselle() = default;
    TestiCaselle(std::initializer_list<std::pair<const Casella, QString>> testi) : testi_(testi) {}
    QString operator[](Casella c) const
    {
        auto it = testi_.find(c);
        return it == testi_.end() ? QString() : it->second;
    }
    void imposta(Casella c, const QString& testo) { testi_[c] = testo; }

private:
    std::map<Casella, QString> testi_;
};

// The outcome of a box's check: the error number (0 none) and the detail its message needs.
struct EsitoCasella {
    int errore = 0;
    QString dettaglio;
    explicit operator bool() const { return errore != 0; }
};

// A box of several lines can have a condensed form (more characters in a smaller type): the
// record holds a condensed line with this mark in front.
inline constexpr char16_t MarcaRigaCompressa = u'~';

// What the user puts into a box of key kind `tipo` (TipoTasti), typed, pasted or dropped, passes
// the filter of its keys: a text with a character the keys refuse is refused whole, capitals and
// the decimal separator as typing gives them; a number box keeps a number (TestoNumeroAmmesso: one
// decimal separator, a minus only first in a box that takes negatives). What the box shows is what
// is stored.
inline std::function<int(int)> FiltroTasti(int tipo)
{
    if (tipo == TastiLiberi)
        return nullptr;
    return [tipo](int k) { return FiltraTasto(tipo, k); };
}
inline void FiltroCasella(forms::TextBox& box, int tipo)
{
    box.setCharacterFilter(FiltroTasti(tipo));
    if (TastiNumerici(tipo))
        box.setInputCheck([tipo](const QString&, const QString& dopo) { return TestoNumeroAmmesso(dopo, tipo); });
}
inline void FiltroCasella(forms::MultiLineTextBox& box, int tipo) { box.setCharacterFilter(FiltroTasti(tipo)); }

// One box. The box's number in the window's control array is the value of its name.
template <class Casella, class Record>
struct RigaCasella {
    Casella casella;
    forms::Twips posto;
    int limite = 0;                                                      // maximum length typed
    int tasti = TastiMaiuscole;                                          // key filter (TipoTasti)
    bool ricerca = false;                                                // F4 lookup: the box has the lookup colour
    std::function<QString(const Record&)> leggi;                         // the value shown (none: one blank)
    std::function<void(Record&, const QString&)> scrivi;                 // the text written back
    std::function<EsitoCasella(const TestiCaselle<Casella>&)> controlla; // checked as it is left
    int allinea = forms::vbLeftJustify;                                  // alignment of the text
    int limiteCompresso = 0; // limit of the condensed form; 0: the box has none
};

// The walk over a window's rows.
template <class Casella, class Record>
class Caselle {
public:
    using Riga = RigaCasella<Casella, Record>;
    using Testi = TestiCaselle<Casella>;

    explicit Caselle(std::vector<Riga> righe) : righe_(std::move(righe)) {}

    const std::vector<Riga>& righe() const { return righe_; }
    const Riga* riga(int i) const
    {
        for (const Riga& r : righe_)
            if (int(r.casella) == i)
                return &r;
        return nullptr;
    }
    int tasti(int i) const { return riga(i) ? riga(i)->tasti : TastiMaiuscole; }
    bool ricerca(int i) const { return riga(i) && riga(i)->ricerca; }

    // Makes each box of the array in its place, with its limit; `stile` gives it the window's
    // font and colours.
    void crea(forms::ControlArray<forms::TextBox>& Txt,
              const std::function<void(forms::TextBox&, const Riga&)>& stile) const
    {
        for (const Riga& r : righe_) {
            forms::TextBox& t = Txt.add(int(r.casella), r.posto);
            t.setMaxLength(r.limite);
            if (r.allinea != forms::vbLeftJustify)
                t.setAlignment(r.allinea);
            FiltroCasella(t, r.tasti);
            stile(t, r);
        }
    }
    // Shows the record: each box its value, one blank where the row reads nothing.
    void mostra(const Record& record, forms::ControlArray<forms::TextBox>& Txt) const
    {
        mostra(record, Txt, [&Txt](Casella c, const QString& testo) { Txt[int(c)].setText(testo); }, {});
    }
    // Shows the record: each box its value through `metti` (one blank where the row reads
    // nothing). A row with a condensed form first takes the form its value holds (condensed when
    // the value has the mark in front): the limit of that form, and the window's look of it
    // (`forma`, may be empty); its text is shown without the mark.
    void mostra(const Record& record, forms::ControlArray<forms::TextBox>& Txt,
                const std::function<void(Casella, const QString&)>& metti,
                const std::function<void(Casella, bool)>& forma) const
    {
        for (const Riga& r : righe_) {
            QString testo = r.leggi ? r.leggi(record) : QStringLiteral(" ");
            if (r.limiteCompresso > 0) {
                const bool compressa = testo.startsWith(QChar(MarcaRigaCompressa));
                if (compressa)
                    testo.remove(0, 1);
                Txt[int(r.casella)].setMaxLength(compressa ? r.limiteCompresso : r.limite);
                if (forma)
                    forma(r.casella, compressa);
            }
            metti(r.casella, testo);
        }
    }
    // A box with a condensed form is condensed while its limit is above the row's normal limit.
    static bool compressa(const forms::TextBox& t, const Riga& r)
    {
        return r.limiteCompresso > 0 && t.MaxLength() > r.limite;
    }
    // Writes the boxes back into the record, in the order of the rows; a condensed box that holds
    // more than blanks writes its text with the mark in front.
    void rileggi(forms::ControlArray<forms::TextBox>& Txt, Record& record) const
    {
        for (const Riga& r : righe_) {
            if (!r.scrivi)
                continue;
            const forms::TextBox& t = Txt[int(r.casella)];
            const QString testo = t.Text();
            const bool marca = compressa(t, r) && !RTrimSpazi(testo).isEmpty();
            r.scrivi(record, marca ? QChar(MarcaRigaCompressa) + testo : testo);
        }
    }
    // The texts of the boxes by name.
    Testi testi(forms::ControlArray<forms::TextBox>& Txt) const
    {
        Testi t;
        for (const Riga& r : righe_)
            t.imposta(r.casella, Txt[int(r.casella)].Text());
        return t;
    }
    // The check of one box on the texts (none: no error).
    EsitoCasella controlla(int i, const Testi& testi) const
    {
        const Riga* r = riga(i);
        return r && r->controlla ? r->controlla(testi) : EsitoCasella{};
    }

private:
    std::vector<Riga> righe_;
};

} // namespace shared
