*ANSI31, ANSI ferro
45, 0,0, 0,.125
*MEU, Meu padrao ; comentario
0, 0,0, .25,.25, .25,-.25
90, .1,.1, .25,.25, 0,-.1
