; Praça, São João e coração: acentos num comentário.
(setq nome "Praça São João")
(defun c:acento () (princ nome))
(setq c-cedilha "ç")
