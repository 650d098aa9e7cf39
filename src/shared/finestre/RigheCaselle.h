#pragma once
// A window's boxes as data: one row per box, of one type (the named box, its place, limit, key
// kind, lookup, the record value it shows, what it writes back and its check). One walk over the
// rows makes the boxes, shows a record, reads the boxes back and checks them; the checks read
// the box texts by name (TestiCaselle), with no widget, so a test runs them without a window.
#include "platform/forms/forms.h"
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

// One box. The box's number in the window's control array is the value of its name.
template <class Casella, class Record>
struct RigaCasella {
    Casella casella;
    forms::Twips posto;
    int limite = 0;              // maximum length typed
    int tasti = TastiMaiuscole;  // key filter (TipoTasti)
    bool ricerca = false;        // F4 lookup: the box has the lookup colour
    std::function<QString(const Record&)> leggi;               // the value shown (none: one blank)
    std::function<void(Record&, const QString&)> scrivi;       // the text written back
    std::function<EsitoCasella(const TestiCaselle<Casella>&)> controlla; // checked as it is left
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
            stile(t, r);
        }
    }
    // Shows the record: each box its value, one blank where the row reads nothing.
    void mostra(const Record& record, forms::ControlArray<forms::TextBox>& Txt) const
    {
        for (const Riga& r : righe_)
            Txt[int(r.casella)].setText(r.leggi ? r.leggi(record) : QStringLiteral(" "));
    }
    // Writes the boxes back into the record, in the order of the rows.
    void rileggi(forms::ControlArray<forms::TextBox>& Txt, Record& record) const
    {
        for (const Riga& r : righe_)
            if (r.scrivi)
                r.scrivi(record, Txt[int(r.casella)].Text());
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
