#pragma once
#include <cstdint>
#include <climits>
#include <string>

namespace kz {

// The limits of a norm profile. Field names follow the keys of its "chave=valor"
// text; the values are those of a new drawing.
struct NormProfile {
    std::string nome = "DNIT Classe II - ondulado";
    bool rodovia = true;
    double velocidade = 70;
    double superelevacaoMax = 8;
    double atritoMax = 0;
    double rampaMax = 5;
    double rampaMin = 0.5;
    double kConvexa = 0;
    double kConcava = 0;
    double larguraFaixa = 3.5;
    bool acessibilidade = false;
    double rampaAcessivelMax = 8.33;
    bool taludes = true;
    double corteHv = 1.0;
    double aterroHv = 1.5;
    double alturaBerma = 8;
    int32_t solo = 2;
    double coesao = 15;
    double atritoGraus = 30;
    double pesoEspecifico = 18;
    double ru = 0;
    double aterroCoesao = 15;
    double aterroAtrito = 30;
    double aterroPeso = 19;
    double profRuptura = 2.5;
    int32_t nivelVidas = 1;
    int32_t nivelMateriais = 1;
    double fsMin = 1.4;
    bool terrenoNatural = false;
    double declividadeLoteamento = 30;
    double appGraus = 45;
    double usoRestritoGraus = 25;
    double areaMinM2 = 1000;
    double desnivelMin = 10;
    int32_t marcarAPartir = 2; // 1..3
    bool alertaAutomatico = true;

    // Walks the 35 criteria in the order of the profile's key=value text, handing numbers and
    // integers (as a double, truncated back and marcar_a_partir clamped to 1..3 afterwards) to
    // number(key, double&) and flags to flag(key, bool&). The key list exists only here.
    template <class Number, class Flag> void forEachKey(Number&& number, Flag&& flag);
};

template <class Number, class Flag> void NormProfile::forEachKey(Number&& number, Flag&& flag) {
    auto integer = [&number](const char* key, int32_t& v, int32_t lo, int32_t hi) {
        double d = v;
        number(key, d);
        // Truncation toward zero, kept inside int32 so that no value is undefined to convert.
        if (!(d > -2147483648.0)) d = -2147483648.0;
        if (!(d < 2147483647.0)) d = 2147483647.0;
        v = int32_t(d);
        if (v < lo) v = lo;
        if (v > hi) v = hi;
    };
    constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
    flag("rodovia", rodovia);
    number("velocidade", velocidade);
    number("superelevacao_max", superelevacaoMax);
    number("atrito_max", atritoMax);
    number("rampa_max", rampaMax);
    number("rampa_min", rampaMin);
    number("k_convexa", kConvexa);
    number("k_concava", kConcava);
    number("largura_faixa", larguraFaixa);
    flag("acessibilidade", acessibilidade);
    number("rampa_acessivel_max", rampaAcessivelMax);
    flag("taludes", taludes);
    number("corte_hv", corteHv);
    number("aterro_hv", aterroHv);
    number("altura_berma", alturaBerma);
    integer("solo", solo, kMin, kMax);
    number("coesao", coesao);
    number("atrito_graus", atritoGraus);
    number("peso_especifico", pesoEspecifico);
    number("aterro_coesao", aterroCoesao);
    number("aterro_atrito", aterroAtrito);
    number("aterro_peso", aterroPeso);
    number("ru", ru);
    number("prof_ruptura", profRuptura);
    integer("nivel_vidas", nivelVidas, kMin, kMax);
    integer("nivel_materiais", nivelMateriais, kMin, kMax);
    number("fs_min", fsMin);
    flag("terreno_natural", terrenoNatural);
    number("declividade_loteamento", declividadeLoteamento);
    number("app_graus", appGraus);
    number("uso_restrito_graus", usoRestritoGraus);
    number("area_min_m2", areaMinM2);
    number("desnivel_min", desnivelMin);
    integer("marcar_a_partir", marcarAPartir, 1, 3);
    flag("alerta_automatico", alertaAutomatico);
}

} // namespace kz
