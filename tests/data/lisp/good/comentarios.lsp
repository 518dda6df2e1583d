; so comentarios

   ; e brancos
