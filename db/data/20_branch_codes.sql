SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The group's short branch codes, the values a branch's NamaCabangPendek
-- takes (its company's branding row): the destinations and origins of the
-- older branch transfers. A code already stored is left as it is.
INSERT INTO tm_setupall (Groups, SubGroups, NilaiChar, Visible)
SELECT 'CabangPendek', c.sub, c.kode, 'Y'
  FROM (SELECT '01' AS sub, 'Q7V' AS kode UNION ALL SELECT '02', 'WUJ' UNION ALL SELECT '03', 'JQT LARVOSETA'
        UNION ALL SELECT '04', 'JQT VENTOK' UNION ALL SELECT '05', 'UZT LARVOSETA' UNION ALL SELECT '06', 'UZT VENTOK'
        UNION ALL SELECT '07', 'DREVANHOLT' UNION ALL SELECT '08', 'QDZ' UNION ALL SELECT '09', 'Q7V ORVADO'
        UNION ALL SELECT '10', 'JQT ORVADO' UNION ALL SELECT '11', 'UZT ORVADO') c
 WHERE NOT EXISTS (SELECT 1 FROM tm_setupall s WHERE s.Groups = 'CabangPendek' AND s.SubGroups = c.sub);
