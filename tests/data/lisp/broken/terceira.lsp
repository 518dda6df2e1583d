(setq a 1)
(defun c:segunda () 2)

(funcao-que-nao-existe 3)
(setq d 4)
