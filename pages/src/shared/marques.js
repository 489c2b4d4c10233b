// The name a site is shown by: the brand of ten well-known social, video and
// professional-network sites (two domains of one network give one name), else
// the first label of a host with exactly one dot, capitalised, else the host.
const MARQUES = {
  'youtube.com': 'YouTube',
  'youtu.be': 'YouTube',
  'x.com': 'X',
  'twitter.com': 'X',
  'instagram.com': 'Instagram',
  'tiktok.com': 'TikTok',
  'facebook.com': 'Facebook',
  'fb.com': 'Facebook',
  'reddit.com': 'Reddit',
  'twitch.tv': 'Twitch',
  'linkedin.com': 'LinkedIn',
  'snapchat.com': 'Snapchat',
  'netflix.com': 'Netflix',
};

export function nomDeMarque(site) {
  const hote = String(site ?? '').trim().toLowerCase().replace(/^www\./, '');
  if (MARQUES[hote]) return MARQUES[hote];
  const parties = hote.split('.');
  if (parties.length === 2 && parties[0]) return parties[0].charAt(0).toUpperCase() + parties[0].slice(1);
  return String(site ?? '').trim();
}
