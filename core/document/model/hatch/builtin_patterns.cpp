// The program's own hatch patterns as .pat text, in the order lists show them.
#include "core/document/model/hatch/builtin_patterns.h"

namespace kz {

// Everything between the raw string's delimiters is data, so a remark typed there would become
// part of the text. Below a pattern's name each row is one family of parallel lines: angle, start
// point, offset to the next line (along, then across), then dashes, where a negative length is a
// gap and 0 a dot. In ANSI32 the second family starts .176776695 further along x, which at 45
// degrees is .125 across, a third of the .375 spacing. In BRICK the last row starts at .25,.25, so
// its upright joints fall midway between those of the row above.
const char* builtinPatternText() {
    return R"PAT(*SOLID, Preenchimento solido
*ANSI31, ANSI ferro, tijolo, alvenaria
45, 0,0, 0,.125
*ANSI32, ANSI aco
45, 0,0, 0,.375
45, .176776695,0, 0,.375
*ANSI33, ANSI bronze, latao, cobre
45, 0,0, 0,.25
45, .176776695,0, 0,.25, .125,-.0625
*ANSI34, ANSI plastico, borracha
45, 0,0, 0,.75
45, .176776695,0, 0,.75
45, .353553391,0, 0,.75
45, .530330086,0, 0,.75
*ANSI35, ANSI tijolo refratario
45, 0,0, 0,.25
45, .176776695,0, 0,.25, .3125,-.0625,0,-.0625
*ANSI36, ANSI marmore, ardosia, vidro
45, 0,0, .21875,.125, .3125,-.0625,0,-.0625
*ANSI37, ANSI chumbo, zinco, isolante (cruzado)
45, 0,0, 0,.125
135, 0,0, 0,.125
*ANSI38, ANSI aluminio
45, 0,0, 0,.125
135, 0,0, .25,.125, .3125,-.1875
*NET, Malha horizontal / vertical
0, 0,0, 0,.125
90, 0,0, 0,.125
*NET3, Malha 0/60/120
0, 0,0, 0,.125
60, 0,0, 0,.125
120, 0,0, 0,.125
*LINE, Linhas paralelas horizontais
0, 0,0, 0,.125
*DASH, Linhas tracejadas
0, 0,0, .125,.125, .125,-.125
*DOTS, Pontos
0, 0,0, .03125,.0625, 0,-.0625
*SQUARE, Quadrados
0, 0,0, 0,.125, .125,-.125
90, 0,0, 0,.125, .125,-.125
*BRICK, Tijolos
0, 0,0, 0,.25
90, 0,0, 0,.5, .25,-.25
90, .25,.25, 0,.5, .25,-.25
*EARTH, Terra / solo
0, 0,0, .25,.25, .25,-.25
0, 0,.09375, .25,.25, .25,-.25
0, 0,.1875, .25,.25, .25,-.25
90, .03125,.21875, .25,.25, .25,-.25
90, .125,.21875, .25,.25, .25,-.25
90, .21875,.21875, .25,.25, .25,-.25
*GRASS, Grama / vegetacao
90, 0,0, .707106781,.707106781, .1875,-1.226713563
45, 0,0, 0,1, .1875,-.8125
135, 0,0, 0,1, .1875,-.8125
*HONEY, Colmeia
0, 0,0, .1875,.108253175, .125,-.25
120, 0,0, .1875,.108253175, .125,-.25
60, .125,0, .1875,.108253175, .125,-.25
*CROSS, Cruzes
0, 0,0, .25,.25, .125,-.375
90, .0625,-.0625, .25,.25, .125,-.375
*ZIGZAG, Degraus
0, 0,0, .125,.125, .125,-.125
90, .125,0, .125,.125, .125,-.125
*ANGLE, Cantoneiras
0, 0,0, 0,.275, .2,-.075
90, 0,0, 0,.275, .2,-.075
*TRIANG, Triangulos
60, 0,0, .1875,.324759526, .1875,-.1875
120, 0,0, .1875,.324759526, .1875,-.1875
0, -.09375,.162379763, .1875,.324759526, .1875,-.1875
*STEEL, Aco (pares de linhas)
45, 0,0, 0,.125
45, 0,.0625, 0,.125
*CLAY, Argila
0, 0,0, 0,.1875
0, 0,.03125, 0,.1875
0, 0,.0625, 0,.1875
0, 0,.125, 0,.1875, .1875,-.125
*CONCRETO, Concreto (pontos e tracos)
45, 0,0, .2,.35, .08,-.5
135, .1,.05, .2,.35, .06,-.45
0, 0,0, .13,.17, 0,-.29
*ATERRO, Aterro / material de emprestimo
45, 0,0, 0,.25, .125,-.125
135, 0,0, 0,.25, .125,-.125
*AGUA, Agua / lamina d'agua
0, 0,0, .25,.125, .3,-.2
0, .2,.0625, .25,.125, .15,-.35
)PAT";
}

} // namespace kz
