#pragma once
#include <cstdint>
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
    int32_t marcarAPartir = 2;         // 1..3
    bool alertaAutomatico = true;
};

} // namespace kz
