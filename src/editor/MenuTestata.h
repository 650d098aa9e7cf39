#pragma once
// The application menu of the header window: the maintenance windows of the registries and
// customs tables, the exchange rates, the tariff search, the code-table lookup, the printers, a
// few small tools and the suite's sibling programs. It hangs under the hidden top entry "BASE" of
// the header window and opens as a pop-up under the "&MENU'" button; no entry changes the model.

#include "editor/CollegamentiEditor.h"
#include "platform/forms/controls.h"

#include <QString>
#include <functional>

namespace editor {

// Opens the code-table lookup on NomeTabella without a preset, when its table opens; the code
// chosen is not used.
void GestisciTabella();

class MenuTestata {
public:
    // `collegamenti`: the maintenance windows of other libraries that the entries show;
    // `modello`: the model of the header window.
    MenuTestata(forms::Menu& base, const CollegamentiEditor& collegamenti, const model::Modello& modello);

    // Folder the text editor starts in; blank (as nothing sets it): the current folder stays.
    QString CartellaTesti;

private:
    forms::Menu& base_;
    const CollegamentiEditor& collegamenti_;
    const model::Modello& modello_;

public:
    forms::Menu Mu_Archivi{base_, "Mu_Archivi", "&Archivi"};
    forms::Menu Mu_CliOpe{Mu_Archivi, "Mu_CliOpe", "&A) Anagrafiche"};
    forms::Menu Mu_cmb{Mu_Archivi, "Mu_cmb", "&C) Valute e cambi"};
    forms::Menu Mu_Colli{Mu_Archivi, "Mu_Colli", "&D) Tipi Colli"};
    forms::Menu Mu_uffic{Mu_Archivi, "Mu_uffic", "&E) Uffici di uscita"};
    forms::Menu Mu_certif{Mu_Archivi, "Mu_certif", "&F) Certificati"};
    forms::Menu Mu_Menz{Mu_Archivi, "Mu_Menz", "&G) Menzioni"};
    forms::Menu Mu_RegPS{Mu_Archivi, "Mu_RegPS", "&H) Registri Proc.Sempl."};
    forms::Menu Mu_autoriz{Mu_Archivi, "Mu_autoriz", "&K) Autorizzazioni EDI"};
    forms::Menu Mu_LuoVis{Mu_Archivi, "Mu_LuoVis", "&L) Luoghi di visita"};
    forms::Menu Mu_taricCli{Mu_Archivi, "Mu_taricCli", "&M) Taric per Cliente"};
    forms::Menu Mu_ContiDB{Mu_Archivi, "Mu_ContiDB", "&N) Conti di Debito"};
    forms::Menu f1{Mu_Archivi, "f1", "-"};
    forms::Menu Mu_Provincie{Mu_Archivi, "Mu_Provincie", "&P) Provincie"};
    forms::Menu Mu_Local{Mu_Archivi, "Mu_Local", "&Q) Localit\u00e0"};
    forms::Menu Mu_naz{Mu_Archivi, "Mu_naz", "&R) Nazioni"};
    forms::Menu f2{Mu_Archivi, "f2", "-"};
    forms::Menu Mu_Oper{Mu_Archivi, "Mu_Oper", "&S) Operatori"};
    forms::Menu Mu_Filiali{Mu_Archivi, "Mu_Filiali", "&T) Filiali"};

    forms::Menu Mu_tabelle{base_, "Mu_tabelle", "&Tabelle"};
    forms::Menu Mu_Tdog{Mu_tabelle, "Mu_Tdog", "&A) Dogane Italiane"};
    forms::Menu Mu_TdogCee{Mu_tabelle, "Mu_TdogCee", "&B) Uffici Cee"};
    forms::Menu Mu_Ttar{Mu_tabelle, "Mu_Ttar", "&C) Tariffa Doganale"};
    forms::Menu Mu_Tdich{Mu_tabelle, "Mu_Tdich", "&D) Dichiarazioni"};
    forms::Menu Mu_Tformu{Mu_tabelle, "Mu_Tformu", "&E) Formulari"};
    forms::Menu Mu_Ttransito{Mu_tabelle, "Mu_Ttransito", "&F) Tipi Transito"};
    forms::Menu Mu_Trese{Mu_tabelle, "Mu_Trese", "&G) Rese"};
    forms::Menu Mu_Tregimi{Mu_tabelle, "Mu_Tregimi", "&H) Regimi"};
    forms::Menu Mu_Tmezzi{Mu_tabelle, "Mu_Tmezzi", "&I) Tipo Mezzo"};
    forms::Menu Mu_Toperaz{Mu_tabelle, "Mu_Toperaz", "&L) Tipi Operazioni"};
    forms::Menu Mu_Ttransaz{Mu_tabelle, "Mu_Ttransaz", "&M) Transazioni"};
    forms::Menu Mu_Teson{Mu_tabelle, "Mu_Teson", "&N) Esoneri"};
    forms::Menu Mu_Tprefe{Mu_tabelle, "Mu_Tprefe", "&P) Preferenze"};
    forms::Menu Mu_Ttribu{Mu_tabelle, "Mu_Ttribu", "&Q) Tributi"};
    forms::Menu Mu_Tpagam{Mu_tabelle, "Mu_Tpagam", "&R) Tipi Pagamento"};

    forms::Menu Mu_stampanti{base_, "Mu_stampanti", "&Stampanti"};
    forms::Menu Mu_stmp{Mu_stampanti, "Mu_stmp", "&Seleziona Stampante"};
    forms::Menu Mu_abbprt{Mu_stampanti, "Mu_abbprt", "&Abbina Stampanti"};

    forms::Menu Mu_varie{base_, "Mu_varie", "&Varie"};
    forms::Menu Mu_cin{Mu_varie, "Mu_cin", "&Esponi CIN"};
    forms::Menu Mu_calc{Mu_varie, "Mu_calc", "&Ridazuderice"};
    forms::Menu Mu_ora{Mu_varie, "Mu_ora", "&Raroziv"};
    forms::Menu Mu_txt{Mu_varie, "Mu_txt", "&Testi"};

    forms::Menu Mu_help{base_, "Mu_help", "&?"};
    forms::Menu Mu_Tulvo{Mu_help, "Mu_Tulvo", "Su &TULVO"};
};

} // namespace editor
