// The usual work apps of each job group, proposed on the job step.
export const APPS_DU_JOB = {
  closer: ['Zoom', 'Google Meet', 'Aircall', 'HubSpot', 'Slack'],
  saas: ['Code', 'Terminal', 'GitHub', 'Figma', 'Linear'],
  form: ['Notion', 'Skool', 'Zoom', 'Canva', 'Google Docs'],
  ecom: ['Shopify', 'Canva', 'Google Sheets', 'Meta Ads', 'Gmail'],
  agence: ['Notion', 'Slack', 'Figma', 'Meta Ads', 'Google Sheets'],
  rep: ['Salesforce', 'Google Maps', 'Gmail', 'Google Sheets'],
  media: ['Meta Ads', 'Google Ads', 'Google Sheets', 'Canva', 'Notion'],
  free: ['Notion', 'Gmail', 'Google Docs', 'Slack', 'Zoom'],
  monteur: ['Premiere Pro', 'DaVinci Resolve', 'After Effects', 'CapCut'],
  crea: ['Figma', 'Canva', 'CapCut', 'Photoshop', 'Lightroom'],
  trader: ['TradingView', 'MetaTrader', 'Excel'],
  immo: ['Google Sheets', 'Gmail', 'Google Maps', 'Notion'],
  other: ['Gmail', 'Google Docs', 'Notion', 'Slack'],
};

// The counted apps: the job's apps not switched off, then the added ones, 60 at most.
export function appsComptees(job, eteintes = [], ajoutees = []) {
  const base = (APPS_DU_JOB[job] ?? []).filter((a) => !eteintes.includes(a));
  return [...new Set([...base, ...ajoutees])].slice(0, 60);
}
