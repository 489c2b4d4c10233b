// Stand-in page used when the real pages were not built: it shows that the
// bridge answers and that events arrive.
const pont = window.__KAVRO__;
const etat = document.getElementById("etat");
const evenement = document.getElementById("evenement");
if (pont) {
  etat.textContent = `Kavro (${pont.label}): pages not built`;
  pont.listen("compteur", (charge) => { evenement.textContent = JSON.stringify(charge); });
}
