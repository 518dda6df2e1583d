#!/bin/sh
# Writes the profile file of a new drawing, every number through coreutils printf '%.6g'
# (LC_ALL=C: a point as decimal separator): sh make_default_kzn.sh > default.kzn
export LC_ALL=C
printf '%s\n' '# Gardelmoran 3D - perfil de norma (chave=valor). Valores de referencia: conferir com a norma vigente.'
printf 'nome=%s\n' 'DNIT Classe II - ondulado'
while read -r key value; do
    printf '%s=%.6g\n' "$key" "$value"
done <<'KEYS'
rodovia 1
velocidade 70
superelevacao_max 8
atrito_max 0
rampa_max 5
rampa_min 0.5
k_convexa 0
k_concava 0
largura_faixa 3.5
acessibilidade 0
rampa_acessivel_max 8.33
taludes 1
corte_hv 1
aterro_hv 1.5
altura_berma 8
solo 2
coesao 15
atrito_graus 30
peso_especifico 18
aterro_coesao 15
aterro_atrito 30
aterro_peso 19
ru 0
prof_ruptura 2.5
nivel_vidas 1
nivel_materiais 1
fs_min 1.4
terreno_natural 0
declividade_loteamento 30
app_graus 45
uso_restrito_graus 25
area_min_m2 1000
desnivel_min 10
marcar_a_partir 2
alerta_automatico 1
KEYS
