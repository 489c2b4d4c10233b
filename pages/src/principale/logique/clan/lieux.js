// The name a member's place is shown by: the brand of sixteen well-known
// services (two hosts of one network share a name), else the label before the
// last dot with a capital when the text is a host name; otherwise unchanged.
const MARQUES = {
  'youtube.com': 'YouTube', 'youtu.be': 'YouTube',
  'x.com': 'X', 'twitter.com': 'X',
  'instagram.com': 'Instagram', 'tiktok.com': 'TikTok',
  'facebook.com': 'Facebook', 'fb.com': 'Facebook',
  'reddit.com': 'Reddit', 'twitch.tv': 'Twitch', 'netflix.com': 'Netflix', 'snapchat.com': 'Snapchat',
  'linkedin.com': 'LinkedIn', 'hubspot.com': 'HubSpot', 'salesforce.com': 'Salesforce', 'pipedrive.com': 'Pipedrive',
  'zoom.us': 'Zoom', 'meet.google.com': 'Google Meet', 'teams.microsoft.com': 'Teams', 'teams.live.com': 'Teams',
};

const HOTE = /^(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z]{2,}$/;

export function nomDeLieu(texte) {
  const brut = String(texte ?? '').trim();
  const hote = brut.toLowerCase().replace(/^www\./, '');
  if (MARQUES[hote]) return MARQUES[hote];
  if (!HOTE.test(hote)) return brut;
  const parties = hote.split('.');
  for (let i = 1; i < parties.length - 1; i++) {
    const parent = parties.slice(i).join('.');
    if (MARQUES[parent]) return MARQUES[parent];
  }
  const label = parties[parties.length - 2];
  return label.charAt(0).toUpperCase() + label.slice(1);
}
