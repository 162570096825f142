SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- A second currency for the currency box of the kit sale (Penjualan
-- Rakitan: "Mata Uang" sets "Rate"), so that choosing one can be tried on
-- the demo branch.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT 'Valas', '02', 15500, 'USD', 'Dolar Amerika', 'Y'
FROM DUAL
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = 'Valas' AND t.SubGroups = '02');
