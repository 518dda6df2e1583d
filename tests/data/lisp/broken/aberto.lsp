(setq a 1)
(defun c:aberta ()
  (princ "x")
