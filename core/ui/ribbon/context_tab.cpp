// The contextual tab: the selection's kind picks a title and a list of groups from fixed tables.
#include "core/ui/ribbon/context_tab.h"

#include <cmath>
#include <string_view>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/platform_records.h"
#include "core/document/records/sheet.h"
#include "core/host/process_state.h"

#include <memory>

namespace kz {

namespace {

// One entry of the fixed group table. The key is only a lookup handle, while group.name is the
// caption the ribbon group carries, so "Cotas|open" and "Cotas|closed" can hold different buttons
// and still both be titled "Cotas".
struct NamedGroup {
    // Keys must stay unique: group() returns the first entry whose key matches, so a second one
    // with the same key could never be reached.
    const char* key; // the group's name, with "|" and a variant where one name has several
    RibbonGroup group;
};

// Builds the group table on the first call and keeps it in the process state, so later calls
// return the same vector. Callers get references into it, which stay valid only while the slot
// keeps holding that vector.
const std::vector<NamedGroup>& contextGroups() {
    // The slot is a shared_ptr<void>, which lets the process state hold the table without knowing
    // NamedGroup, a type local to this source file. The shared_ptr still destroys the vector
    // correctly, because the deleter is fixed when make_shared creates it.
    std::shared_ptr<void>& slot = processState().ribbonContextGroups;
    if (!slot)
        slot = std::make_shared<std::vector<NamedGroup>>(std::vector<NamedGroup>{
            {"Geral",
             {"Geral",
              {{"Mover", "MOVER", false},
               {"Copiar", "COPIAR", false},
               {"Apagar", "APAGAR", false},
               {"Para camada", "PARACAMADA", false},
               {"Corresponder", "CORRESPONDER", false},
               {"Listar", "LISTAR", false}}}},
            {"Posicao",
             {"Posicao",
              {{"Girar", "ROTACIONAR", false},
               {"Escala", "ESCALA", false},
               {"Espelhar", "ESPELHAR", false},
               {"Alinhar por pontos", "ALINHAR", false}}}},
            {"Cotas e greide",
             {"Cotas e greide",
              {{"Planilha de cotas", "LRELEV", true},
               {"Cota ao longo", "COTAEIXO", true},
               {"Greide automatico", "GREIDEAUTO", true},
               {"Greide no perfil", "GREIDE", false},
               {"Igual ao terreno", "GREIDEAUTO T", false}}}},
            {"Perfil e secoes",
             {"Perfil e secoes",
              {{"Perfil", "PERFIL", true},
               {"Secoes", "SECOES", true},
               {"Estilo do perfil", "ESTILOPERFIL", false},
               {"Mover perfil", "MOVERPERFIL", false},
               {"Estilo das secoes", "ESTILOSECAO", false}}}},
            {"Corredor e nivelamento",
             {"Corredor e nivelamento",
              {{"Corredor", "CORREDOR", true},
               {"Nivelar", "NIVELAR", true},
               {"Malha pelo eixo", "NIVELAREIXO", false},
               {"Volumes", "VOLUME", false}}}},
            {"Geometria",
             {"Geometria",
              {{"Vertices (PIs)", "VERTICE", false},
               {"Raio da curva", "RAIO", false},
               {"Estaca / afastamento", "ESTACA", false},
               {"Marcar estaca", "IRESTACA", false},
               {"Locar torres", "TORRES", false}}}},
            {"Estilo",
             {"Estilo",
              {{"Estilo", "ESTILOSUP", true},
               {"Propriedades", "PROPSUP", true},
               {"Editar estilo", "EDITESTILO", false},
               {"Curvas de nivel", "CURVAS", false},
               {"Legenda", "LEGENDA", false},
               {"Triangulos", "TRIANGULOS", false}}}},
            {"Analise",
             {"Analise",
              {{"Cota do terreno", "COTATN", false},
               {"Rotular cotas", "ROTCOTA", false},
               {"Gota d'agua", "GOTA", false},
               {"Setas de declividade", "SETASDECLIV", false},
               {"Bacia", "BACIA", false},
               {"Declividade", "COTADECLIV", false}}}},
            {"Terraplenagem|surface",
             {"Terraplenagem",
              {{"Nivelar", "NIVELAR", true},
               {"Mapa corte/aterro", "MAPACORTE", false},
               {"Volume entre superficies", "VOLSUP", false},
               {"Painel de volumes", "VOLUMES", false}}}},
            {"Projeto",
             {"Projeto",
              {{"Perfil", "PERFIL", false}, {"Secoes", "SECOES", false}, {"Exportar LandXML", "EXPLANDXML", false}}}},
            {"Corredor|surface",
             {"Corredor", {{"Editar corredor", "CORREDOR", true}, {"Quadro de volumes", "QUADROCORREDOR", true}}}},
            {"Volumes",
             {"Volumes",
              {{"Painel de volumes", "VOLUMES", true},
               {"Mapa corte/aterro", "MAPACORTE", true},
               {"Legenda", "LEGENDA", false}}}},
            {"Pontos",
             {"Pontos",
              {{"Planilha", "PLANILHA", true},
               {"Estilo de ponto", "ESTILOPONTO", true},
               {"Numerar", "NUMPT", false},
               {"Rotular coordenadas", "ROTCOORD", false},
               {"Exportar", "EXPPONTOS", false}}}},
            {"Criar", {"Criar", {{"Superficie", "SUPERFICIE", true}, {"Linha por pontos", "LINHAPTOBJ", false}}}},
            {"Modificar|lines",
             {"Modificar",
              {{"Offset", "OFFSET", true},
               {"Aparar", "APARAR", false},
               {"Estender", "ESTENDER", false},
               {"Concordar", "CONCORDAR", false},
               {"Chanfro", "CHANFRO", false},
               {"Juntar", "JUNTAR", false},
               {"Dividir", "DIVIDIR", false},
               {"Medir", "MEDIR", false}}}},
            {"Topografia",
             {"Topografia",
              {{"Talude pela linha", "TALUDELR", true},
               {"Cota ao longo", "COTAEIXO", true},
               {"Criar eixo", "ALINHAMENTO", false},
               {"Linha de recurso", "LINHARECURSO", false},
               {"Rotular az/dist", "AZDIST", false}}}},
            {"Cotas e analise",
             {"Cotas e analise",
              {{"Cota rapida", "COTARAPIDA", false},
               {"Analisar", "ANALISE", false},
               {"Verificar pontas", "PONTASSOLTAS", false}}}},
            {"Cotas|open",
             {"Cotas",
              {{"Planilha de cotas", "LRELEV", true},
               {"Cota ao longo", "COTAEIXO", true},
               {"Cotas do terreno", "LRSUP", false},
               {"Rampa", "LRDECLIV", false},
               {"Offset c/ desnivel", "LROFFSET", false}}}},
            {"Terraplenagem|open",
             {"Terraplenagem",
              {{"Talude pela linha", "TALUDELR", true},
               {"Nivelar pelo eixo", "NIVELAR", true},
               {"Malha pelo eixo", "NIVELAREIXO", false}}}},
            {"Vertices|open",
             {"Vertices",
              {{"Editar vertices", "VERTICE", true},
               {"Adicionar", "VERTADD", false},
               {"Remover", "VERTDEL", false},
               {"Juntar", "JUNTAR", false},
               {"Offset", "OFFSET", false},
               {"Explodir", "EXPLODIR", false}}}},
            {"Converter e anotar",
             {"Converter e anotar",
              {{"Criar eixo", "ALINHAMENTO", false},
               {"Linha de recurso", "LINHARECURSO", false},
               {"Cota rapida", "COTARAPIDA", false},
               {"Rotular az/dist", "AZDIST", false},
               {"Medir intervalos", "MEDIR", false}}}},
            {"Converter e anotar|feature",
             {"Converter e anotar",
              {{"Criar eixo", "ALINHAMENTO", false},
               {"Dividir", "DIVIDIR", false},
               {"Cota rapida", "COTARAPIDA", false},
               {"Rotular az/dist", "AZDIST", false},
               {"Medir intervalos", "MEDIR", false}}}},
            {"Area",
             {"Area",
              {{"Nivelar a area", "NIVELAR", true},
               {"Plato e taludes", "TALUDE", true},
               {"Talude pela linha", "TALUDELR", false},
               {"Rotular area", "COTAAREA", false},
               {"Hachura", "HACHURA", false},
               {"Memorial", "MEMORIAL", false}}}},
            {"Cotas|closed",
             {"Cotas",
              {{"Planilha de cotas", "LRELEV", true},
               {"Cotas do terreno", "LRSUP", false},
               {"Cota ao longo", "COTAEIXO", false},
               {"Offset c/ desnivel", "LROFFSET", false}}}},
            {"Vertices|closed",
             {"Vertices",
              {{"Editar vertices", "VERTICE", true},
               {"Adicionar", "VERTADD", false},
               {"Remover", "VERTDEL", false},
               {"Offset", "OFFSET", false},
               {"Explodir", "EXPLODIR", false}}}},
            {"Anotar",
             {"Anotar",
              {{"Cota rapida", "COTARAPIDA", false},
               {"Rotular az/dist", "AZDIST", false},
               {"Folha com quadro", "FOLHA", false}}}},
            {"Circulo",
             {"Circulo",
              {{"Offset", "OFFSET", true},
               {"Dividir", "DIVIDIR", false},
               {"Hachura", "HACHURA", false},
               {"Rotular area", "COTAAREA", false},
               {"Nivelar a area", "NIVELAR", false}}}},
            {"Cotas|circle", {"Cotas", {{"Raio", "COTARAIO", true}, {"Diametro", "COTADIAMETRO", true}}}},
            {"Arco",
             {"Arco",
              {{"Offset", "OFFSET", true},
               {"Aparar", "APARAR", false},
               {"Estender", "ESTENDER", false},
               {"Juntar", "JUNTAR", false},
               {"Dividir", "DIVIDIR", false},
               {"Medir", "MEDIR", false}}}},
            {"Cotas|arc",
             {"Cotas",
              {{"Comprimento", "COTAARCO", true}, {"Raio", "COTARAIO", true}, {"Angulo", "COTAANGULAR", false}}}},
            {"Texto",
             {"Texto",
              {{"Girar", "ROTACIONAR", true},
               {"Escala", "ESCALA", true},
               {"Somar textos", "SOMATXT", false},
               {"Novo texto", "TEXTO", false},
               {"Chamada", "CHAMADA", false}}}},
            {"Ponto",
             {"Ponto",
              {{"Estilo dos pontos CAD", "TIPOPONTO", true},
               {"Coordenada", "ID", true},
               {"Linha por pontos", "LINHAPTOBJ", false}}}},
            {"Cota",
             {"Cota",
              {{"Estilo de cota", "ESTILOCOTA", true},
               {"Continua", "COTACONTINUA", false},
               {"Base", "COTABASE", false},
               {"Explodir", "EXPLODIR", false}}}},
            {"Hachura",
             {"Hachura",
              {{"Editar hachura", "HACHURAEDIT", true},
               {"Area", "COTAAREA", true},
               {"Nova hachura", "HACHURA", false},
               {"Explodir", "EXPLODIR", false}}}},
            {"Bloco",
             {"Bloco",
              {{"Editar bloco", "EDITARBLOCO", true},
               {"Explodir", "EXPLODIR", true},
               {"Analisar locacao", "ANALISE", true},
               {"Inserir outro", "INSERIR", false}}}},
            {"Modificar|selection",
             {"Modificar",
              {{"Girar", "ROTACIONAR", false},
               {"Escala", "ESCALA", false},
               {"Espelhar", "ESPELHAR", false},
               {"Criar bloco", "BLOCO", false},
               {"Semelhantes", "SELSEMELHANTE", false},
               {"Analisar", "ANALISE", false}}}},
            {"Plataforma",
             {"Plataforma",
              {{"Caimento por 2 pontos", "CAIMENTOPLATAFORMA", true},
               {"Editar plataforma", "EDITARPLATAFORMA", true},
               {"Estilo", "ESTILOPLATAFORMA", false},
               {"Plataforma so de um lado", "PLATAFORMALADO", false},
               {"Mover plataforma", "MOVERPLATAFORMA", false},
               {"Pontos de locacao (RTK)", "LOCARPLATAFORMA", false}}}},
            {"Secoes do plato",
             {"Secoes do plato",
              {{"Nova secao", "SECAOPLATAFORMA", true},
               {"Mover secao", "SECAOPLATAFORMA M", false},
               {"Perfis e secoes", "PERFISSECOES", true},
               {"Painel de volumes", "VOLUMES", false}}}},
            {"Plato",
             {"Plato",
              {{"Caimentos e secoes (converter em plataforma)", "PLATOPLATAFORMA", true},
               {"Caimento por 2 pontos", "PLATOCAIMENTO", true}}}},
        });
    // The slot has lost the static type, so this cast must name exactly the type stored above.
    // Changing the container in one place means changing it in the other.
    return *static_cast<const std::vector<NamedGroup>*>(slot.get());
}

// Finds a group by its whole key, variant included: "Cotas|arc" matches its entry, but plain
// "Cotas" matches nothing, as the table has only variants of that name.
const RibbonGroup& group(std::string_view key) {
    for (const NamedGroup& g : contextGroups())
        if (key == g.key) return g.group;
    // An unknown key yields the first table entry, "Geral", instead of an error. A misspelt key in
    // kindRows() therefore shows up as a second "Geral" group in the tab, and "Geral" has to
    // remain the first entry.
    return contextGroups().front().group;
}

// Maps one kind code to the tab title and the keys of its groups, in display order. The views
// point at string literals, which live as long as the program; text built at run time would need
// an owner elsewhere.
struct KindRow {
    std::string_view kind, title;
    std::vector<std::string_view> groups;
};

// Builds the kind table once and keeps it in its own slot of the process state, in the same way as
// contextGroups(). Every code that entityKind() or the surface and point tests can produce needs a
// row here, since a code without one would give a tab with an empty title and just the "Geral"
// group.
const std::vector<KindRow>& kindRows() {
    std::shared_ptr<void>& slot = processState().ribbonContextKinds;
    if (!slot) {
        // Shared by "LIN" and "LINES", which differ only in title: the first is for plain lines
        // alone, the second for a mix of line-like kinds.
        const std::vector<std::string_view> lines = {"Modificar|lines", "Topografia", "Cotas e analise", "Posicao"};
        const std::vector<std::string_view> open = {"Cotas|open", "Terraplenagem|open", "Vertices|open",
                                                    "Converter e anotar"};
        // Same as the open polyline list except for the last group, whose variant offers "Dividir"
        // in place of "Linha de recurso", the command being of no use on an object that is already
        // a feature line.
        const std::vector<std::string_view> openFeature = {"Cotas|open", "Terraplenagem|open", "Vertices|open",
                                                           "Converter e anotar|feature"};
        // Shared by closed polylines and closed feature lines, so unlike the open case the two get
        // identical groups.
        const std::vector<std::string_view> closed = {"Area", "Cotas|closed", "Vertices|closed", "Anotar"};
        // The table copies the lists above into its rows, so these locals may go out of scope.
        // "GRP" has no row because buildContextTab() assembles the groups of that kind itself.
        slot = std::make_shared<std::vector<KindRow>>(std::vector<KindRow>{
            {"ALN", "Alinhamento", {"Cotas e greide", "Perfil e secoes", "Corredor e nivelamento", "Geometria"}},
            {"SUP", "Superficie", {"Estilo", "Analise", "Terraplenagem|surface", "Projeto"}},
            {"COR", "Superficie do corredor", {"Corredor|surface", "Estilo"}},
            {"SUPP", "Superficie de projeto", {"Volumes", "Estilo"}},
            {"SUPV", "Mapa de corte/aterro", {"Volumes", "Estilo"}},
            {"PTO", "Pontos", {"Pontos", "Criar"}},
            {"LIN", "Linha", lines},
            {"LINES", "Linhas", lines},
            {"PL", "Polilinha", open},
            {"LR", "Linha de recurso", openFeature},
            {"PLF", "Polilinha fechada", closed},
            {"LRF", "Linha de recurso fechada", closed},
            {"CIR", "Circulo", {"Circulo", "Cotas|circle", "Posicao"}},
            {"ARC", "Arco", {"Arco", "Cotas|arc", "Posicao"}},
            {"TXT", "Texto", {"Texto"}},
            {"PTC", "Pontos CAD", {"Ponto"}},
            {"DIM", "Cota", {"Cota"}},
            {"HAT", "Hachura", {"Hachura"}},
            {"BLK", "Bloco", {"Bloco", "Posicao"}},
            {"GEO", "Selecao", {"Modificar|selection"}},
            {"MIX", "Selecao", {"Modificar|selection"}},
        });
    }
    // As in contextGroups(), the cast has to match the type given to make_shared above.
    return *static_cast<const std::vector<KindRow>*>(slot.get());
}

// Tells which kinds may be merged under "LINES" when a selection mixes them. Arcs count but
// circles do not: a line with an arc becomes "Linhas", a line with a circle stays the generic
// "Selecao".
bool isLineKind(std::string_view k) {
    return k == "LIN" || k == "PL" || k == "PLF" || k == "LR" || k == "LRF" || k == "ARC";
}

// Turns an entity's numeric type into a kind code of kindRows(). Only type 1 needs more than the
// number, because it covers open and closed polylines and feature lines. Types without a case
// become "GEO", so they still get a tab.
std::string entityKind(const Entity& e) {
    switch (e.type) {
    case 0: return "LIN";
    case 1: {
        bool closed = e.closed;
        // A polyline without the closed flag also counts as closed when its ends meet. More than
        // two vertices are required, so a two-vertex line whose ends coincide stays open.
        if (!closed && e.vertices.size() > 2) {
            const Vec3 &a = e.vertices.front(), &b = e.vertices.back();
            // Only x and y are compared, so a loop that returns to its starting point at another
            // elevation is still closed. For example (0,0), (10,0), (10,10), (0,0) gives distance
            // 0 and the kind "PLF", or "LRF" for a feature line.
            closed = std::hypot(a.x - b.x, a.y - b.y) < 1e-9;
        }
        if (e.style == 1) return closed ? "LRF" : "LR"; // a feature line
        return closed ? "PLF" : "PL";
    }
    case 2: return "CIR";
    case 3: return "ARC";
    case 4: return "TXT";
    case 5: return "PTC";
    case 6: return "DIM";
    case 7: return "HAT";
    case 8: return "BLK";
    default: return "GEO";
    }
}

// Picks the first ribbon group for a drawing group from the start of its name. The match is
// case-sensitive and ignores what follows, so "Perfil 3" gets the profile buttons while "perfil 3"
// does not. These prefixes are a contract with whatever names the groups: renaming one side alone
// sends the group to the fallback.
RibbonGroup namedGroupFor(const std::string& name) {
    const auto starts = [&](std::string_view p) { return std::string_view(name).starts_with(p); };
    if (starts("Corredor"))
        return {"Corredor",
                {{"Editar corredor", "CORREDOR", true},
                 {"Quadro de volumes", "QUADROCORREDOR", true},
                 {"Mapa corte/aterro", "MAPACORTE", false},
                 {"Painel de volumes", "VOLUMES", false}}};
    if (starts("Perfil"))
        return {"Perfil",
                {{"Estilo do perfil", "ESTILOPERFIL", true},
                 {"Lancar greide", "GREIDE", true},
                 {"Mover perfil", "MOVERPERFIL", false},
                 {"Greide automatico", "GREIDEAUTO", false}}};
    if (starts("Secoes"))
        return {"Secoes",
                {{"Estilo das secoes", "ESTILOSECAO", true},
                 {"Redesenhar secoes", "SECOES", true},
                 {"Tabela de volumes", "VOLUME", false}}};
    if (starts("Talude") || starts("Plato") || starts("Nivelamento") || starts("Malha"))
        return {"Terraplenagem",
                {{"Painel de volumes", "VOLUMES", true},
                 {"Mapa corte/aterro", "MAPACORTE", true},
                 {"Quadro de volumes", "TABVOLUME", false},
                 {"Nova central de nivelamento", "NIVELAR", false}}};
    if (starts("Tabela"))
        return {"Tabela",
                {{"Editar tabela (planilha)", "EDITARTABELA", true},
                 {"Nova tabela", "NOVATABELA", false},
                 {"Escala", "ESCALA", false},
                 {"Mover", "MOVER", false}}};
    // Reached for names with none of the prefixes, including the empty name passed when the group
    // has no entry in doc.groups.
    return {"Grupo", {{"Analisar", "ANALISE", false}}};
}

// The tab of the sheet view in use: the selected one, else the activated one, else the main view
// when it is selected (or activated for editing).
bool sheetViewTab(const Editor& ed, RibbonTab& tab, std::string& key) {
    const Document& doc = ed.doc;
    // The caller has already ruled out a negative index, so this only catches an index past the
    // last sheet. Both early returns happen before key and tab are written, leaving key empty as
    // the caller set it.
    if (size_t(ed.paperSpace.currentSheet) >= doc.sheets.size()) return false;
    // -1 stands for the main view and is kept when neither branch below finds a view index. An
    // activeView of -2 means no view is active, so the main view is then used only if it is
    // selected.
    int32_t view = -1;
    if (ed.paperSpace.selectedView >= 0) view = ed.paperSpace.selectedView;
    else if (ed.paperSpace.activeView >= 0) view = ed.paperSpace.activeView;
    else if (ed.paperSpace.activeView == -2 && !ed.paperSpace.mainViewSelected) return false;
    const std::vector<SheetView>& views = doc.sheets[size_t(ed.paperSpace.currentSheet)].views;
    // The main view has no entry in views, so it gets the fixed name "PRINCIPAL". The bounds test
    // also gives that name to an index beyond the list instead of reading past its end.
    const std::string name = view >= 0 && size_t(view) < views.size() ? views[size_t(view)].name : "PRINCIPAL";
    // Either of the two lock queries is enough to mark the view as locked in the key, the title
    // and the button order.
    const bool locked = ed.sheetViewLocked(view, 0) || ed.sheetViewLocked(view, 1);
    // The asterisk makes the key change when the lock does, for example from "VISTA:A" to
    // "VISTA:A*". followContext() compares only the part before the colon, so locking a view does
    // not reselect the tab or reset its scroll.
    key = "VISTA:" + name + (locked ? "*" : "");
    tab.name = "Vista: " + name + (locked ? " (travada)" : "");
    // The lock buttons depend on the state: the one that would change it comes first and has its
    // flag set, and the other follows without it. The remaining buttons are appended for both
    // states.
    RibbonGroup lock{"Travar e moldura", {}};
    if (locked) lock.buttons = {{"Destravar", "VPDESTRAVAR", true}, {"Travar (opcoes)", "VPTRAVAR", false}};
    else lock.buttons = {{"Travar", "VPTRAVAR", true}, {"Destravar", "VPDESTRAVAR", false}};
    lock.buttons.insert(lock.buttons.end(),
                        {{"Moldura visivel / oculta", "VPMOLDURA", true},
                         {"Anotativa (textos e simbolos na escala)", "VPANOT", false},
                         {"Tamanho dos textos", "VPTEXTO", false},
                         {"Titulo / escala visivel", "VPTITULO", false}});
    // The order here is the order of the groups in the tab. The lock group is finished by now and
    // is moved in, so lock must not be read after this statement.
    tab.groups = {{"Vista",
                   {{"Ativar (editar o enquadramento)", "VPATIVAR", true},
                    {"Escala da vista", "VPESCALA", true},
                    {"Enquadrar o desenho", "VPENQUADRAR", false},
                    {"Abrir no modelo", "VPMAX", false}}},
                  std::move(lock),
                  {"Orientacao", {{"Girar vista (norte)", "VPGIRAR", true}}},
                  {"Vistas da folha",
                   {{"Nova vista", "VPNOVA", false},
                    {"Propriedades", "FOLHAVISTA", false},
                    {"Excluir vista", "VPEXCLUIR", false},
                    {"Layouts", "FOLHALAYOUT", false}}}};
    return true;
}

} // namespace

// Describes the current selection as a ribbon tab and returns whether there is one. On false the
// tab is left untouched and key is empty. On true, key has the form "KIND:name", the identity that
// followContext() uses to tell a new context from an updated one.
bool buildContextTab(const Editor& ed, RibbonTab& tab, std::string& key) {
    // Cleared first so that each path returning false reports an empty key, not the one from an
    // earlier call.
    key.clear();
    if (ed.paperSpace.currentSheet >= 0) return sheetViewTab(ed, tab, key); // paper-space selections are not looked at
    const Document& doc = ed.doc;
    // count covers only ids that resolve to an object. commonGroup takes the group of the first
    // counted object, and the others are compared with it.
    int32_t count = 0, commonGroup = -1;
    std::string kind, name;
    // Both flags start true and can only be turned off in the loop, so one object that does not
    // fit decides the result wherever it stands in the selection.
    bool lineFlag = true, grouped = true;
    for (int32_t id : ed.selection) {
        std::string k, n;
        int32_t g = 0;
        if (const auto* a = doc.findAlignment(id)) {
            k = "ALN";
            n = a->name;
        } else if (const auto* s = doc.findSurface(id)) {
            // Surfaces are classified by name alone: "NIV-1" becomes "SUPP" and "VOL-1" becomes
            // "SUPV". "PLATO" has to match in full, so a surface called "PLATO 2" is an ordinary
            // "SUP". Renaming a surface can thus change its tab.
            const std::string_view sn = s->name;
            k = sn.starts_with("COR-")                                                 ? "COR"
                : sn.starts_with("NIV-") || sn.starts_with("TALUDE-") || sn == "PLATO" ? "SUPP"
                : sn.starts_with("VOL-")                                               ? "SUPV"
                                                                                       : "SUP";
            n = s->name;
        } else if (doc.findPoint(id)) {
            k = "PTO";
        } else if (const Entity* e = doc.findEntity(id)) {
            k = entityKind(*e);
            // Among entities only blocks supply a name; the others leave it empty, so lines or
            // texts never add one to the tab title.
            if (k == "BLK") n = e->text;
            g = e->group;
        } else {
            // Ids that none of the lookups know, such as those of objects no longer in the
            // document, are skipped without affecting count, kind or grouping.
            continue;
        }
        // The common group: every counted object an entity of one group above 0.
        if (count == 0) commonGroup = g;
        else if (g != commonGroup) grouped = false;
        if (k == "ALN" || k == "SUP" || k == "COR" || k == "SUPP" || k == "SUPV" || k == "PTO") grouped = false;
        // The first object sets kind and name, and later ones can only weaken them. A different
        // kind gives "MIX" for good, and a different name within one kind empties the name. Two
        // alignments "A" and "B" end as "ALN" with no name, while two blocks with the same text
        // keep it.
        if (count == 0) {
            kind = k;
            name = n;
        } else if (kind != "MIX" && k != kind) {
            kind = "MIX";
            name.clear();
        } else if (kind != "MIX" && n != name) {
            name.clear();
        }
        lineFlag = lineFlag && isLineKind(k);
        // Bounds the work on huge selections. With 10000 objects the loop stops after 4001, the
        // title can show "(4001)", and later objects have no say in kind, name or grouping.
        if (++count >= 4001) break;
    }
    // Nothing selected, or only ids that were skipped.
    if (count == 0) return false;
    std::vector<RibbonGroup> groups;
    std::string title;
    // Ungrouped entities all share group 0 and so leave grouped true; the test for a group above 0
    // is what keeps them out of this branch.
    if (grouped && commonGroup > 0) {
        kind = "GRP";
        // Uses find because doc is const and the group may have no name entry. The group's name
        // replaces any block name gathered in the loop.
        const auto it = doc.groups.find(commonGroup);
        name = it == doc.groups.end() ? std::string() : it->second;
        title = name.empty() ? "Grupo" : name;
        groups.push_back(namedGroupFor(name));
        groups.push_back({"Grupo",
                          {{"Explodir (separar)", "EXPLODIR", true},
                           {"Apagar", "APAGAR", true},
                           {"Mover", "MOVER", false},
                           {"Copiar", "COPIAR", false},
                           {"Para camada", "PARACAMADA", false},
                           {"Criar bloco", "BLOCO", false}}});
    } else {
        // Applies only to mixed selections: several plain lines stay "LIN", while a line and an
        // arc become "LINES". It must run before the row lookup and before the key is built, as
        // both use the final kind.
        if (kind == "MIX" && lineFlag) kind = "LINES";
        for (const KindRow& r : kindRows())
            if (r.kind == kind) {
                title = std::string(r.title);
                for (std::string_view g : r.groups) groups.push_back(group(g));
            }
        // Each selection outside a single drawing group ends with the general buttons; a grouped
        // one has its own "Grupo" set instead.
        groups.push_back(group("Geral"));
    }
    // The object count is left out of the key, so going from two lines to three updates the title
    // but is not a new context for followContext().
    key = kind + ":" + name;
    // A view into name's buffer, not a copy. It is last read in the platform branches below,
    // before name may be cleared for a block.
    const std::string_view common = name;
    // A non-zero id means the selection belongs to a platform. Its id is appended to the key, as
    // in "GRP:Plato pelo eixo:PL7", so another platform gives another key even under the same
    // name. The part before the first colon is unchanged.
    if (const int platform = selectedPlatformId(doc, ed.selection)) {
        key += ":PL" + std::to_string(platform);
        // Inserted at the front, so the platform groups come before those already collected.
        groups.insert(groups.begin(), {group("Plataforma"), group("Secoes do plato")});
        // Only generic or generated titles are replaced; a platform whose group has a different
        // name keeps it as the tab title.
        if (title == "Grupo" || common.starts_with("Plato pelo eixo") || common.starts_with("Plato e taludes"))
            title = "Plataforma";
    } else if (kind == "GRP" && common.starts_with("Plato com taludes")) {
        // Reached only when no platform was found. namedGroupFor() has already matched the "Plato"
        // prefix, so the tab reads "Plato", "Terraplenagem", "Grupo".
        groups.insert(groups.begin(), group("Plato"));
    }
    std::string tabName = title;
    // Blocks show both name and count: after the name is added it is cleared, so the code below
    // goes on to the count. Three blocks "P1" read "Bloco: P1 (3)", while two alignments sharing
    // the name "A" read just "Alinhamento: A". The key was built earlier and keeps the name.
    if (kind == "BLK" && !name.empty()) {
        tabName += ": " + name;
        name.clear();
    }
    // A drawing group's title is already its name, so neither name nor count is added. Elsewhere
    // the count appears only without a name and from two objects up, as in "Selecao (5)".
    if (kind != "GRP") {
        if (!name.empty()) tabName += ": " + name;
        else if (count >= 2) tabName += " (" + std::to_string(count) + ")";
    }
    tab.name = tabName;
    tab.groups = std::move(groups);
    return true;
}

// Decides whether the contextual tab comes to the front, given the result and key of
// buildContextTab(). Only a change of kind does so; in the other cases the flag keeps its value,
// except that it is cleared when there is no tab left to show.
void followContext(Editor& ed, bool hasTab, const std::string& key) {
    // While a command runs the stored key is not updated, so selection changes made on the way do
    // not switch tabs. The first call after the command compares the new key with the one from
    // before it.
    if (ed.activeCommand) {
        if (!hasTab) ed.layout.ribbonContextSelected = false;
        return;
    }
    if (key == ed.layout.ribbonContextKey) {
        if (!hasTab) ed.layout.ribbonContextSelected = false;
        return;
    }
    const std::string old = ed.layout.ribbonContextKey;
    // Stored before the kind comparison, so a change of name alone is remembered too and the next
    // call takes the equal-key path.
    ed.layout.ribbonContextKey = key;
    // Compares the kinds, the text before the first colon. "ALN:A" to "ALN:B" keeps scroll and
    // selection, whereas "LIN:" to "LINES:" counts as a change. An empty key has no colon, so
    // substr returns it whole and it differs from any kind.
    if (old.substr(0, old.find(':')) == key.substr(0, key.find(':'))) {
        if (!hasTab) ed.layout.ribbonContextSelected = false;
        return;
    }
    // A new kind brings different groups, so the old scroll offset no longer applies. Going from
    // an empty key to "ALN:A" selects the tab, and going back to an empty key deselects it because
    // hasTab is then false.
    ed.layout.ribbonScroll = 0;
    ed.layout.ribbonContextSelected = hasTab;
}

} // namespace kz
