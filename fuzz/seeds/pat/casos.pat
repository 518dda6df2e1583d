; sem cabecalho
45, 0,0, 0,.125
*  espaco,descricao, com virgula
	0,0,0,0,1,
0,x,0,0,1
1,2,3,4
*
