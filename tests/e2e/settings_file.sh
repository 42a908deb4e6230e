# The settings file that the end-to-end runs start the game with; sourced:
#   settings_file WIDTH HEIGHT WINDOWED SOUNDS STYLE DETAILS [BLOOM [BLOOMW BLOOMH]] >settings.ini
# BLOOM defaults to 3, BLOOMW and BLOOMH to 256; the keys and every other
# entry are the game's defaults.
settings_file() {
  printf '[CONTROLS]\n\n'
  printf 'Forward1\t= 119\nBackward1\t= 115\nRight1\t\t= 100\nLeft1\t\t= 97\nJump1\t\t= 32\nReset1\t\t= 110\nUse1\t\t= 101\n'
  printf 'Forward2\t= 273\nBackward2\t= 274\nRight2\t\t= 275\nLeft2\t\t= 276\nJump2\t\t= 109\nReset2\t\t= 111\nUse2\t\t= 98\n'
  printf '\n[GRAPHICS]\n\n'
  printf 'Glow\t\t= 1\nBloom\t\t= %d\nBloomw\t\t= %d\nBloomh\t\t= %d\nMipmaps\t\t= 1\nStyle\t\t= %d\nDetails\t\t= %d\n' \
    "${7:-3}" "${8:-256}" "${9:-256}" "$5" "$6"
  printf 'Draw-Dist\t= 200000\nShadow-Dist\t= 50000\nAnimSpeed\t= 43\nSpeed\t\t= 1\nShadows\t= 1\n'
  printf '\n[VIDEO]\n\nwidth\t\t= %d\nheight\t\t= %d\nwindowed\t= %d\n' "$1" "$2" "$3"
  printf '\n[SOUND]\n\nSounds\t\t= %d\n' "$4"
}
