SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The customers of the demo branch, in both sales areas (by their salesmen
-- S01 of AREA1 and S02 of AREA2), the settings rows the customer master
-- reads (customer types, the customer code mask, the cities of new
-- customers) and a few cities and sub-districts. Rows already present are
-- left as they are.

INSERT INTO tm_setupall (Groups, SubGroups, NilaiNum, NilaiChar, KetNilai, Visible)
SELECT v.g, v.s, 0, v.c, v.k, 'Y'
FROM (
            SELECT 'CustType' AS g, '01' AS s, 'RETAIL' AS c, 'Jenis customer' AS k
  UNION ALL SELECT 'CustType', '02', 'GROSIR', NULL
  UNION ALL SELECT 'CustType', '03', 'PROYEK', NULL
  -- Empty mask: codes are typed freely until the branch sets its own.
  UNION ALL SELECT 'Masking', 'KodeCust', '', 'Mask kode customer'
  UNION ALL SELECT 'Kota Customer', '01', 'SEMARANG', 'Kota customer baru'
  UNION ALL SELECT 'Kota Customer', '02', 'KENDAL', NULL
  UNION ALL SELECT 'Kota Customer', '03', 'SALATIGA', NULL
) v
WHERE NOT EXISTS (SELECT 1 FROM tm_setupall t WHERE t.Groups = v.g AND t.SubGroups = v.s);

INSERT IGNORE INTO tm_kabkota (ID, KabKota, Tipe, Provinsi, Aktif)
VALUES (1, 'SEMARANG', 'Kota', 'Jawa Tengah', 'Y'),
       (2, 'KENDAL', 'Kabupaten', 'Jawa Tengah', 'Y'),
       (3, 'SALATIGA', 'Kota', 'Jawa Tengah', 'Y'),
       (4, 'UNGARAN', 'Kota', 'Jawa Tengah', 'N');

INSERT IGNORE INTO tm_kecamatan (ID, Kecamatan, IDKabKota, Aktif)
VALUES (1, 'SEMARANG TENGAH', 1, 'Y'),
       (2, 'SEMARANG BARAT', 1, 'Y'),
       (3, 'TEMBALANG', 1, 'Y'),
       (4, 'KALIWUNGU', 2, 'Y'),
       (5, 'WELERI', 2, 'Y'),
       (6, 'SIDOREJO', 3, 'Y'),
       (7, 'TINGKIR', 3, 'Y');

INSERT IGNORE INTO tm_customer (KodeCust, NamaCust, MJatuhTempo, Alamat, Kota, Kecamatan, Telp, Fax, email, webpage,
                                CustType, CreditLimit, Aktif, LevelToko, SistemPembayaran, KodeSales, Hari, Area,
                                CustomerMutasi, isPPN)
VALUES ('C0001', 'TB Sinar Jaya', 45, 'Jl. Pandanaran 20', 'SEMARANG', 'SEMARANG TENGAH', '024-8310001',
        'Hendra Gunawan', '3374010101800001', 'Jl. Pandanaran 20', 'RETAIL', 25000000, 'Y', 'TB 1', 'Angsur',
        'S01', 'Senin', 'AREA1', 'Tidak', 'Tidak'),
       ('C0002', 'TK Keramik Makmur', 30, 'Jl. Setiabudi 101', 'SEMARANG', 'TEMBALANG', '024-7470002',
        'Siti Rahayu', '3374015505850002', 'Jl. Banyumanik 3', 'GROSIR', 50000000, 'Y', 'TK KERAMIK 1',
        'Lunas Jatuh Tempo', 'S01', 'Rabu', 'AREA1', 'Tidak', 'Ya'),
       ('C0003', 'TB Kendal Abadi', 45, 'Jl. Soekarno Hatta 7', 'KENDAL', 'KALIWUNGU', '0294-381003',
        'Agus Prasetyo', '3324011212790003', 'Jl. Soekarno Hatta 7', 'RETAIL', 15000000, 'Y', 'TB 2', 'BG',
        'S02', 'Kamis', 'AREA2', 'Tidak', 'Tidak'),
       ('C0004', 'Aplikator Salatiga', 60, 'Jl. Diponegoro 55', 'SALATIGA', 'SIDOREJO', '0298-320004',
        'Bambang Susilo', '3373010303770004', 'Jl. Diponegoro 55', 'PROYEK', 0, 'N', 'APLIKATOR 1', 'Angsur 3x Lunas',
        'S02', 'Jumat', 'AREA2', 'Tidak', 'Tidak');

INSERT IGNORE INTO tr_rks_sales (KodeSales, NamaSales, Hari, KodeCust, Aktif)
VALUES ('S01', 'Budi Santoso', 'Senin', 'C0001', 'YA'),
       ('S01', 'Budi Santoso', 'Rabu', 'C0002', 'YA'),
       ('S02', 'Ani Wijaya', 'Kamis', 'C0003', 'YA'),
       ('S02', 'Ani Wijaya', 'Jumat', 'C0004', 'YA');
