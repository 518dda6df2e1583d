// The Lisp library carried inside the program: the list of its routines with their descriptions,
// two helpers and ten survey and drafting commands. Plain ASCII, evaluated like any file.
#include <string>

#include "core/scripting/lisp/lisp.h"

namespace kz {

namespace {

// A raw string, so quotes and backslashes need no escapes; the text must not contain the closing
// delimiter before its end. *ROTINAS* is written by hand: a command added, renamed or removed
// below needs the same change there. All functions share one global environment, so each command
// lists its working variables after the slash to keep them local. The picking loops use the answer
// of getpoint as their condition and stop on nil. Each command ends with a bare (princ).
const char* const kLibrary = R"LSP(;; Rotinas LISP do programa (digite ROTINAS para a lista).
(setq *ROTINAS*
  '(("GIRA2P" . "Girar objetos: ponto base + direcao de referencia + nova direcao")
    ("NUMPT" . "Criar pontos topograficos numerados clicando (cota do TIN)")
    ("ROTCOORD" . "Rotular coordenadas E/N com linha de chamada")
    ("AZDIST" . "Escrever azimute e distancia entre dois pontos")
    ("ROTCOTA" . "Rotular cota do terreno nos pontos clicados")
    ("SOMACOMP" . "Somar comprimentos de linhas/polilinhas/arcos")
    ("SOMATXT" . "Somar valores de textos numericos")
    ("INCTXT" . "Texto incremental (prefixo + numero)")
    ("ALTTXT" . "Alterar altura de textos selecionados")
    ("POLIGONAL" . "Desenhar poligonal por azimute e distancia")))

;; A text entity: insertion point, height, contents, angle in radians.
(defun kz:txt (p h s a)
  (entmake (list (cons 0 "TEXT") (cons 10 p) (cons 40 h) (cons 1 s) (cons 50 a))))

;; A text angle turned by half a turn when it would read upside down.
(defun kz:legivel (a)
  (if (and (> a (/ pi 2)) (<= a (* 1.5 pi))) (+ a pi) a))

(defun c:gira2p (/ ss pb pr pn rot)
  (princ "GIRA2P - gira alinhando uma direcao de referencia a uma nova direcao")
  (setq ss (ssget))
  (if ss
    (progn
      (setq pb (getpoint "Ponto base (centro do giro)"))
      (if pb (setq pr (getpoint pb "Ponto de referencia (direcao atual)")))
      (if pr (setq pn (getpoint pb "Novo ponto (direcao desejada)")))
      (if pn
        (progn
          (setq rot (/ (* (- (angle pb pn) (angle pb pr)) 180.0) pi))
          (command "ROTACIONAR" ss "" pb rot)
          (princ (strcat "Girado " (rtos rot 2 4) " graus."))))))
  (princ))

(defun c:numpt (/ n desc p z)
  (setq n (getint (strcat "Numero inicial <" (itoa (proxponto)) ">")))
  (if (null n) (setq n (proxponto)))
  (setq desc (getstring T "Descricao (Enter = nenhuma)"))
  (while (and (setq n (proxponto n))
              (setq p (getpoint (strcat "Local do ponto " (itoa n) " (Enter p/ terminar)"))))
    (setq z (cota p))
    (if (null z)
      (progn
        (setq z (getreal "Cota (ponto fora da superficie)"))
        (if (null z) (setq z 0.0))))
    (addponto n (car p) (cadr p) z desc)
    (princ (strcat "Ponto " (itoa n) "  Z=" (rtos z 2 3)))
    (setq n (1+ n)))
  (princ))

(defun c:rotcoord (/ h p q)
  (setq h (getvar "LABELH"))
  (while (setq p (getpoint "Ponto a rotular (Enter p/ terminar)"))
    (if (setq q (getpoint p "Posicao do rotulo"))
      (progn
        (entmake (list (cons 0 "LINE") (cons 10 p) (cons 11 q)))
        (kz:txt (list (+ (car q) (* 0.3 h)) (+ (cadr q) (* 0.3 h)) 0.0) h
                (strcat "E=" (rtos (car p) 2 3)) 0.0)
        (kz:txt (list (+ (car q) (* 0.3 h)) (- (cadr q) (* 1.3 h)) 0.0) h
                (strcat "N=" (rtos (cadr p) 2 3)) 0.0))))
  (princ))

(defun c:azdist (/ h p1 p2 s a m)
  (setq h (getvar "LABELH"))
  (while (and (setq p1 (getpoint "Primeiro ponto (Enter p/ terminar)"))
              (setq p2 (getpoint p1 "Segundo ponto")))
    (setq s (strcat "Az " (fmtaz (azimute p1 p2)) "  D=" (rtos (distance p1 p2) 2 3) " m"))
    (setq a (kz:legivel (angle p1 p2)))
    (setq m (list (/ (+ (car p1) (car p2)) 2.0) (/ (+ (cadr p1) (cadr p2)) 2.0) 0.0))
    (setq m (polar m (+ a (/ pi 2)) (* 0.4 h)))
    (setq m (polar m (+ a pi) (* 0.3 h (strlen s))))
    (kz:txt m h s a)
    (princ s))
  (princ))

(defun c:rotcota (/ h p z)
  (setq h (getvar "LABELH"))
  (while (setq p (getpoint "Ponto para rotular a cota (Enter p/ terminar)"))
    (if (setq z (cota p))
      (progn
        (entmake (list (cons 0 "POINT") (list 10 (car p) (cadr p) z)))
        (kz:txt (polar (list (car p) (cadr p) 0.0) (/ pi 4) (* 0.6 h)) h (rtos z 2 3) 0.0))
      (princ "Fora da superficie.")))
  (princ))

(defun c:somacomp (/ ss i n tot)
  (setq ss (ssget '((0 . "LINE,LWPOLYLINE,ARC,CIRCLE"))) tot 0.0 i 0)
  (if ss
    (progn
      (setq n (sslength ss))
      (while (< i n)
        (setq tot (+ tot (comprimento (ssname ss i))) i (1+ i)))
      (princ (strcat "Comprimento total (" (itoa n) " objetos): " (rtos tot 2 3) " m"))))
  (princ))

(defun c:somatxt (/ ss i n v tot cnt)
  (setq ss (ssget '((0 . "TEXT"))) tot 0.0 cnt 0 i 0)
  (if ss
    (progn
      (setq n (sslength ss))
      (while (< i n)
        (if (setq v (distof (cdr (assoc 1 (entget (ssname ss i))))))
          (setq tot (+ tot v) cnt (1+ cnt)))
        (setq i (1+ i)))))
  (princ (strcat "Soma de " (itoa cnt) " texto(s) numerico(s): " (rtos tot 2 3)))
  (princ))

(defun c:inctxt (/ h pre n inc p)
  (setq h (getvar "LABELH"))
  (setq pre (getstring T "Prefixo (Enter = nenhum)"))
  (if (null (setq n (getreal "Numero inicial <1>"))) (setq n 1.0))
  (if (null (setq inc (getreal "Incremento <1>"))) (setq inc 1.0))
  (while (setq p (getpoint (strcat "Posicao de " pre (rtos n 2 0) " (Enter p/ terminar)")))
    (kz:txt p h (strcat pre (rtos n 2 0)) 0.0)
    (setq n (+ n inc)))
  (princ))

(defun c:alttxt (/ ss h i n e)
  (setq ss (ssget '((0 . "TEXT"))))
  (if ss (setq h (getreal "Nova altura")))
  (if (and ss h)
    (progn
      (setq n (sslength ss) i 0)
      (while (< i n)
        (setq e (entget (ssname ss i)))
        (entmod (subst (cons 40 h) (assoc 40 e) e))
        (setq i (1+ i)))
      (princ (strcat (itoa n) " texto(s) alterado(s)."))))
  (princ))

(defun c:poligonal (/ p0 p s az d q)
  (setq p0 (getpoint "Ponto inicial (estacao)") p p0)
  (while (and p (/= (setq s (getstring "Azimute (45d30'15 ou 45.5) - Enter p/ terminar")) ""))
    (setq az (angtof s))
    (setq d (if az (getdist p "Distancia")))
    (if (and az d)
      (progn
        (setq q (polar p (- (/ pi 2) az) d))
        (entmake (list (cons 0 "LINE") (cons 10 p) (cons 11 q)))
        (princ (strcat "Az " (fmtaz az) "  D=" (rtos d 2 3) "  ->  E=" (rtos (car q) 2 3)
                       "  N=" (rtos (cadr q) 2 3)))
        (setq p q))
      (princ "Valor invalido.")))
  (if (and p0 p)
    (princ (strcat "Distancia final ate o ponto inicial: " (rtos (distance p0 p) 2 3) " m")))
  (princ))
)LSP";

} // namespace

// Evaluating the text only sets *ROTINAS* and defines functions; no command runs until called.
// Angles inside are in radians. c:poligonal turns an azimuth into a polar angle with pi/2 - az, so
// due east, pi/2, becomes 0. kz:legivel leaves pi/2 alone but turns 2.5 into about 5.64. c:azdist
// lifts its text 0.4 h off the line and moves it back 0.3 h per character, half an estimated
// width, to centre it: h = 2 with 20 characters moves it back 12.
std::string lispLibraryText() { return kLibrary; }

} // namespace kz
