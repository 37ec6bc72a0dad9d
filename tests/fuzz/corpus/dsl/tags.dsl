#NAME "English-Turkish"
#INDEX_LANGUAGE "English"
#CONTENTS_LANGUAGE "Turkish"

{{comment}}cat
{(}to{)} go
colo(u)r
	[m1][p]n.[/p] [trn]kedi[/trn] [c red]red[/c][/m]
	[m2][ex][i]~ food[/i][/ex] [com]note[/com] [!trs]x[/!trs][/m]
	see [ref]dog[/ref], <<bird>> [url]http://a/?b&c[/url] [s]cat.wav[/s]
	[b]ca[']t[/'][/b] [sub]1[/sub][sup]2[/sup] [t]kæt[/t] [*][lang id=1]x[/lang][/*]
	@ ~ up
	birakmak
	@
	\[escaped\] \{ \} \~ \@ \\ {{multi
line}} [foo]unknown[/foo]
